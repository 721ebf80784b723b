#pragma once

#include <cstdint>

#include "core/CCObject.h"
#include "framework/MICanLoad.h"

class CCArray;
class WonderTitle;

// The wonder's constants ("wonder_params.xml"): the march distance to it, the time an alliance
// must hold it, and the titles its holder grants.
class WonderParam : public CCObject, public MICanLoad
{
public:
    static WonderParam* sharedWonderParam();
    static void purgeSharedWonderParam();

    // 0, logged as "WonderParam failed to init", when the file is missing or not XML or a root
    // attribute is missing (everything stays), or a title fails (the titles before it stay).
    int load() override;
    void unload() override;
    // In map units.
    virtual int32_t getDistance() { return m_distance; }
    // Milliseconds.
    virtual int64_t getWinDuration() { return m_winDuration; }
    // WonderTitles in file order; empty from the start, null after unload.
    virtual CCArray* getTitles() { return m_titles; }

    // The first title of that id, or null.
    WonderTitle* getWonderTitle(int32_t id);

protected:
    WonderParam();
    ~WonderParam() override;

private:
    int32_t m_distance = 0;
    int64_t m_winDuration = 0;
    CCArray* m_titles;
};
