#pragma once

#include <cstdint>

#include "core/CCObject.h"
#include "framework/MICanLoad.h"

class CCArray;
class Event;

// The events of "events.xml" meant for this build: those whose login type and platform are
// "all" or the profile's, in file order.
class EventCache : public CCObject, public MICanLoad
{
public:
    static EventCache* sharedEventCache();
    // Releases the shared instance (tests and teardown).
    static void purgeSharedEventCache();

    // 0, logged as "EventCache failed to init", when the file is missing or not XML (the events
    // loaded before stay) or an event lacks an attribute (the events before it stay).
    int load() override;
    // Back to no events.
    void unload() override;
    // Never null.
    virtual CCArray* getEvents() const { return m_events; }

    // The first kept event with the id, or null.
    Event* getEvent(int32_t id) const;

protected:
    EventCache();
    ~EventCache() override;

private:
    CCArray* m_events;
};
