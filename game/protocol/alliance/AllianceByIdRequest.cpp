/*
 * Sends the alliance id and, when the reply's flag is 1, lets the subclass read the records
 * through readAlliance(). The alliance is built from them only once the reply proved complete, and
 * onAllianceKept() runs after that, when getAlliance() is already set.
 */
#include "protocol/alliance/AllianceByIdRequest.h"

#include "framework/net/MISocketBuffer.h"
#include "model/alliance/Alliance.h"
#include "protocol/ReplyReader.h"
#include "protocol/alliance/AllianceRecords.h"

AllianceByIdRequest::AllianceByIdRequest(int32_t code, int64_t allianceId) : m_allianceId(allianceId)
{
    setCode(code);
}

AllianceByIdRequest::~AllianceByIdRequest()
{
    if (m_alliance != nullptr) m_alliance->release();
}

void AllianceByIdRequest::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt64(m_allianceId);
}

void AllianceByIdRequest::onSuccess()
{
    ReplyReader reply(this);
    // Any flag but 1 (none found, an application filed) is followed by nothing.
    const bool withAlliance = reply.buffer()->readInt32() == 1;
    AllianceRecords records(reply);
    if (withAlliance) readAlliance(records);
    // intact() is asked even when no alliance follows, so a reply too short for its flag is
    // checked too.
    if (!reply.intact() || !withAlliance) return;
    m_alliance = Alliance::create();
    records.applyTo(m_alliance);
    onAllianceKept();
}
