#pragma once

#include <cstdint>

#include "core/CCObject.h"
#include "data/SharedDataCache.h"
#include "framework/MICanLoad.h"

class CCArray;
class Scroll;

// The scroll kinds of "scrolls.xml".
class ScrollCache : public CCObject, public MICanLoad
{
public:
    static ScrollCache* sharedScrollCache() { return SharedDataCache<ScrollCache>::get(); }
    static void purgeSharedScrollCache() { SharedDataCache<ScrollCache>::purge(); }

    // 0, logged as "Scroll failed to init", when the file is missing or not XML (the scrolls held
    // before stay) or a record fails (the records before it stay).
    int load() override;
    void unload() override;
    // Null before the first load.
    virtual CCArray* getScrolls() const { return m_scrolls; }

    // The first scroll of the id; null when there is none.
    Scroll* getScroll(int32_t id) const;

protected:
    friend class SharedDataCache<ScrollCache>;
    ScrollCache() = default;
    ~ScrollCache() override;

private:
    CCArray* m_scrolls = nullptr;
};
