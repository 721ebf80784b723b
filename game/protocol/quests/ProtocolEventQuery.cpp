/*
 * Fills the event list from the reply, giving ProtocolRead::events a fresh set of note entries
 * built from the local event table, and clears the player's event flag once the list was read.
 */
#include "protocol/quests/ProtocolEventQuery.h"

#include "core/CCArray.h"
#include "data/quests/Event.h"
#include "data/quests/EventCache.h"
#include "data/quests/EventData.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "protocol/ProtocolRead.h"

namespace {

// Note events carry no server state; each gets an entry of its own.
constexpr int32_t kNoteEventType = 1;

CCArray* noteEvents()
{
    CCArray* notes = CCArray::create();
    CCArray* events = EventCache::sharedEventCache()->getEvents();
    for (unsigned int i = 0; i < events->count(); ++i) {
        auto* event = static_cast<Event*>(events->objectAtIndex(i));
        if (event->getType() != kNoteEventType) continue;
        auto* entry = new EventData();
        entry->setEvent(event);
        notes->addObject(entry);
        // The array holds its own reference, so this drops only the one from new.
        entry->release();
    }
    return notes;
}

}  // namespace

ProtocolEventQuery::ProtocolEventQuery() : m_events(new CCArray())
{
    setCode(kCode);
}

ProtocolEventQuery::~ProtocolEventQuery()
{
    m_events->release();
}

void ProtocolEventQuery::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    // A failed read returns before the flag is cleared; it is marked malformed only when the
    // buffer did not overrun.
    if (!ProtocolRead::events(buffer, m_events, noteEvents())) {
        if (!buffer->isOverrun()) markMalformed();
        return;
    }
    Player::sharedPlayer()->setEventFlag(false);
}
