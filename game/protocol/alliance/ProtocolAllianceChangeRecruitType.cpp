/*
 * Sends type and requirement and sets both on success; sentType() serves both steps, so a
 * requirement-only edit built with type 1 sends and stores 0.
 */
#include "protocol/alliance/ProtocolAllianceChangeRecruitType.h"

#include "framework/net/MISocketBuffer.h"
#include "model/alliance/Alliance.h"

void ProtocolAllianceChangeRecruitType::encode()
{
    AllianceEditRequest::encode();
    getSendBuffer()->writeInt32(sentType());
    getSendBuffer()->writeInt64(m_requirement);
}

void ProtocolAllianceChangeRecruitType::onSuccess()
{
    alliance()->setRecruitmentType(sentType());
    alliance()->setRecruitmentFactor(m_requirement);
}
