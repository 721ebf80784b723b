/*
 * Keeps one shared list of the events read from XML, filtered by login type and platform while
 * reading, so lookups see kept events only. The instance starts empty and is filled by load.
 */
#include "data/EventCache.h"

#include <tinyxml.h>

#include "data/Event.h"
#include "data/RecordReader.h"
#include "framework/MIXml.h"
#include "framework/Profile.h"

namespace {

EventCache* s_shared = nullptr;

constexpr const char* kLogText = "EventCache";

// Passed to readChildren as the filter. The profile is consulted at load time, so a later change
// of login type needs another load.
bool isForThisBuild(const Event* event)
{
    return event->isFor(Profile::sharedProfile()->getLoginType(), Profile::getPlatform());
}

}  // namespace

EventCache* EventCache::sharedEventCache()
{
    if (s_shared == nullptr) s_shared = new EventCache();
    return s_shared;
}

void EventCache::purgeSharedEventCache()
{
    if (s_shared == nullptr) return;
    s_shared->release();
    s_shared = nullptr;
}

EventCache::EventCache() : m_events(RecordReader::newArray()) {}

EventCache::~EventCache()
{
    m_events->release();
}

int EventCache::load()
{
    auto document = MIXml::readDocument("events.xml");
    const TiXmlElement* root = MIXml::root(document.get());
    if (root == nullptr) return RecordReader::failed(kLogText);
    unload();
    return RecordReader::readChildren<Event>(root, "event", m_events, kLogText, isForThisBuild) ? 1 : 0;
}

void EventCache::unload()
{
    // A new array takes the old one's place at once, so m_events stays usable; an array fetched
    // earlier through getEvents is not the one a later load fills.
    m_events->release();
    m_events = RecordReader::newArray();
}

Event* EventCache::getEvent(int32_t id) const
{
    return RecordReader::findById<Event>(m_events, id);
}
