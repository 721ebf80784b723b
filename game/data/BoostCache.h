#pragma once

#include "core/CCObject.h"
#include "framework/MICanLoad.h"

class CCArray;

// The boosts of "boosts.xml", in file order.
class BoostCache : public CCObject, public MICanLoad
{
public:
    static BoostCache* sharedBoostCache();
    // Releases the shared instance (tests and teardown).
    static void purgeSharedBoostCache();

    // 0, logged as "Boost failed to init", when the file is missing or not XML (the boosts are
    // then kept as they were) or a boost lacks an attribute (the boosts before it stay).
    int load() override;
    void unload() override;
    // Null after unload.
    virtual CCArray* getBoosts() const { return m_boosts; }

protected:
    BoostCache();
    ~BoostCache() override;

private:
    CCArray* m_boosts;
};
