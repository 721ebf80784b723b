#pragma once

#include <cstdint>

#include "data/RecordArrayCache.h"
#include "data/SharedDataCache.h"

class Event;

// The events of "events.xml" meant for this build: those whose login type and platform are
// "all" or the profile's, in file order.
class EventCache : public RecordArrayCache
{
public:
    static EventCache* sharedEventCache() { return SharedDataCache<EventCache>::get(); }
    static void purgeSharedEventCache() { SharedDataCache<EventCache>::purge(); }

    // 0, logged as "EventCache failed to init", when the file is missing or not XML (the events
    // loaded before stay) or an event lacks an attribute (the events before it stay).
    int load() override;
    // Never null.
    virtual CCArray* getEvents() const { return records(); }

    // The first kept event with the id, or null.
    Event* getEvent(int32_t id) const;

protected:
    friend class SharedDataCache<EventCache>;
    EventCache() = default;
};
