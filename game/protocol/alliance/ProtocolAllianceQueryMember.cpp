/*
 * Reads a reply whose first int32 tells which of two bodies follows: the player's whole alliance
 * when it is 1, a list of search entries for any other value. Both bodies are read to the side
 * first, and the message's own members change only after the reply proved intact.
 */
#include "protocol/alliance/ProtocolAllianceQueryMember.h"

#include "core/CCArray.h"
#include "framework/net/MISocketBuffer.h"
#include "model/alliance/Alliance.h"
#include "protocol/ReplyReader.h"
#include "protocol/alliance/AllianceRecords.h"

ProtocolAllianceQueryMember::ProtocolAllianceQueryMember(Alliance* alliance, int32_t refresh)
    : m_refresh(refresh), m_alliance(alliance), m_alliances(new CCArray())
{
    setCode(kCode);
    // The alliance may be null, so the retain here and the release in the destructor are both
    // guarded.
    if (m_alliance != nullptr) m_alliance->retain();
}

ProtocolAllianceQueryMember::~ProtocolAllianceQueryMember()
{
    if (m_alliance != nullptr) m_alliance->release();
    m_alliances->release();
}

void ProtocolAllianceQueryMember::onSuccess()
{
    ReplyReader reply(this);
    MISocketBuffer* buffer = reply.buffer();
    const bool member = buffer->readInt32() == 1;
    AllianceRecords records(reply);
    CCArray* entries = CCArray::create();
    if (member) {
        records.readWhole();
    } else {
        reply.readList(entries, [](MISocketBuffer* b) -> CCObject* {
            Alliance* entry = Alliance::create();
            if (entry->readSearchEntry(b)) return entry;
            entry->release();
            return nullptr;
        });
    }
    // Nothing has been applied yet, so a cut reply leaves the passed alliance and the list as they
    // were.
    if (!reply.intact()) return;

    if (member) {
        // A player who held no alliance object gets a new one here, which the destructor then
        // releases.
        if (m_alliance == nullptr) m_alliance = Alliance::create();
        records.applyTo(m_alliance);
    } else {
        m_alliances->addObjectsFromArray(entries);
    }
}
