/*
 * Sends the applicant's id and the decision, then refreshes the alliance from the records in the
 * reply. Decision 1 expects the info record and the badge counters, any other decision the
 * counters alone, so the value sent also fixes how the reply is read.
 */
#include "protocol/alliance/ProtocolAllianceAcceptMember.h"

#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "model/alliance/Alliance.h"
#include "protocol/ReplyReader.h"
#include "protocol/alliance/AllianceRecords.h"

ProtocolAllianceAcceptMember::ProtocolAllianceAcceptMember(Alliance* alliance, Player* applicant,
                                                           int32_t decision)
    : m_alliance(alliance), m_applicant(applicant), m_decision(decision)
{
    setCode(kCode);
    m_alliance->retain();
    // Neither pointer may be null; the applicant is kept because encode() reads its id later.
    m_applicant->retain();
}

ProtocolAllianceAcceptMember::~ProtocolAllianceAcceptMember()
{
    m_alliance->release();
    m_applicant->release();
}

void ProtocolAllianceAcceptMember::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt64(m_applicant->getPlayerId());
    getSendBuffer()->writeInt32(m_decision);
}

void ProtocolAllianceAcceptMember::onSuccess()
{
    ReplyReader reply(this);
    AllianceRecords records(reply);
    // An accepted member changes the member count, so the details come first.
    if (m_decision == 1) records.read(AllianceRecords::kInfo);
    records.read(AllianceRecords::kBadgeCounts);
    if (!reply.intact()) return;
    records.applyTo(m_alliance);
}
