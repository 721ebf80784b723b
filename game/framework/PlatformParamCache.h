#pragma once

#include "core/CCObject.h"
#include "framework/MICanLoad.h"

class CCArray;
class PlatformParam;

// The entries of "platform_params.xml", in file order, and the one of the running build.
class PlatformParamCache : public CCObject, public MICanLoad
{
public:
    static PlatformParamCache* sharedCache();
    static void purgeSharedCache();

    // 0, logged as "PlatformParam failed to init", when the file is missing, is not XML, has no
    // root (the entries loaded before stay) or an entry lacks an attribute (the entries before it
    // stay).
    int load() override;
    void unload() override;
    // Null before a load.
    virtual CCArray* getParams() { return m_params; }

    // The first entry for the profile's login type on this platform, else the first entry;
    // null when there is none.
    PlatformParam* getCurrentParam();

protected:
    PlatformParamCache() = default;
    ~PlatformParamCache() override;

private:
    CCArray* m_params = nullptr;
};
