/*
 * Asks for one page of a box from a cursor on, and reads the unread counters and the mails from
 * the reply. The refresh flag stays on the client. Everything is read into locals first, so the
 * counters, the player's badge and m_mails change together or not at all.
 */
#include "protocol/mail/ProtocolQueryMailList.h"

#include "core/CCArray.h"
#include "framework/net/MISocketBuffer.h"
#include "model/mail/Mail.h"
#include "protocol/ProtocolRead.h"

ProtocolQueryMailList::ProtocolQueryMailList(int32_t box, uint8_t refresh, int64_t cursor)
    : m_box(box), m_refresh(refresh), m_cursor(cursor), m_mails(new CCArray())
{
    setCode(kCode);
}

ProtocolQueryMailList::~ProtocolQueryMailList()
{
    m_mails->release();
}

void ProtocolQueryMailList::encode()
{
    MIProtocolResponse::encode();
    MISocketBuffer* buffer = getSendBuffer();
    buffer->writeInt32(m_box);
    buffer->writeInt64(m_cursor);
}

void ProtocolQueryMailList::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    UnreadMailCounters counters;
    counters.read(buffer);
    auto* mails = new CCArray();
    // An entry is an int32 type followed by the list fields, hence 4 bytes on top of the mail's
    // own minimum.
    ProtocolRead::each(buffer, mails, 4 + Mail::kMinEntryBytes, [](MISocketBuffer* b, CCArray* into) {
        Mail* mail = Mail::createByType(b->readInt32());
        const bool whole = mail->readListEntry(b);
        // A mail that was cut short is not added, and the false result tells the reading loop so.
        if (whole) into->addObject(mail);
        mail->release();
        return whole;
    });
    if (!buffer->isOverrun()) {
        m_counters = counters;
        m_counters.applyToPlayer();
        m_mails->addObjectsFromArray(mails);
    }
    mails->release();
}
