/*
 * Loads the events that fit the login type and platform the profile reports during load; a later
 * change needs another load.
 */
#include "data/quests/EventCache.h"

#include "data/quests/Event.h"
#include "framework/Profile.h"

int EventCache::load()
{
    return loadRecords<Event>("events.xml", "event", "EventCache", [](const Event* event) {
        return event->isFor(Profile::sharedProfile()->getLoginType(), Profile::getPlatform());
    });
}

Event* EventCache::getEvent(int32_t id) const
{
    return RecordReader::findById<Event>(records(), id);
}
