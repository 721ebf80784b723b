/*
 * Sends name and portrait id and reads the new alliance id, the property update and a whole
 * alliance. Player and message change only after everything was read, so a cut reply leaves the
 * player without the new id or the cost.
 */
#include "protocol/alliance/ProtocolAllianceCreate.h"

#include "core/CCString.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "model/alliance/Alliance.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ReplyReader.h"
#include "protocol/alliance/AllianceRecords.h"

ProtocolAllianceCreate::ProtocolAllianceCreate(CCString* name, int32_t portraitId)
    : m_name(name), m_portraitId(portraitId)
{
    setCode(kCode);
    if (m_name != nullptr) m_name->retain();
}

ProtocolAllianceCreate::~ProtocolAllianceCreate()
{
    if (m_name != nullptr) m_name->release();
    if (m_alliance != nullptr) m_alliance->release();
}

void ProtocolAllianceCreate::encode()
{
    MIProtocolResponse::encode();
    ProtocolFields::writeString(getSendBuffer(), m_name);
    getSendBuffer()->writeInt32(m_portraitId);
}

void ProtocolAllianceCreate::onSuccess()
{
    ReplyReader reply(this);
    const int64_t allianceId = reply.buffer()->readInt64();
    DeferredRead cost;
    reply.defer(cost, DeferredRead::kPropertyUpdate);
    AllianceRecords records(reply);
    records.readWhole();
    if (!reply.intact()) return;

    Player::sharedPlayer()->setAllianceId(allianceId);
    cost.apply();
    // create() gives the message its reference, which the destructor releases; the records fill
    // this fresh object, not the scratch one.
    m_alliance = Alliance::create();
    records.applyTo(m_alliance);
}
