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
    if (m_alliance != nullptr) m_alliance->retain();
    if (m_applicant != nullptr) m_applicant->retain();
}

ProtocolAllianceAcceptMember::~ProtocolAllianceAcceptMember()
{
    if (m_alliance != nullptr) m_alliance->release();
    if (m_applicant != nullptr) m_applicant->release();
}

void ProtocolAllianceAcceptMember::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt64(m_applicant != nullptr ? m_applicant->getPlayerId() : -1);
    getSendBuffer()->writeInt32(m_decision);
}

void ProtocolAllianceAcceptMember::onSuccess()
{
    ReplyReader reply(this);
    AllianceRecords records(reply);
    // An accepted member changes the member count, so the details come first.
    if (m_decision == 1) records.read(AllianceRecords::kInfo);
    records.read(AllianceRecords::kBadgeCounts);
    if (!reply.intact() || m_alliance == nullptr) return;
    records.applyTo(m_alliance);
}
