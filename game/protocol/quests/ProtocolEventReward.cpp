/*
 * Claims one event's reward: the request carries the event id, and readStatus takes the event
 * status and then the event list from the reply. A success has rewards and notices ahead of these;
 * a failure is read only for kErrorNotEnough.
 */
#include "protocol/quests/ProtocolEventReward.h"

#include "core/CCArray.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ProtocolRead.h"

ProtocolEventReward::ProtocolEventReward(int32_t eventId)
    : m_eventId(eventId), m_events(new CCArray()), m_rewards(new CCArray())
{
    setCode(kCode);
}

ProtocolEventReward::~ProtocolEventReward()
{
    m_events->release();
    m_rewards->release();
}

void ProtocolEventReward::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(m_eventId);
}

bool ProtocolEventReward::readStatus(MISocketBuffer* buffer)
{
    // The order of the operands is the wire order: the list is read only once the status has been
    // read.
    return Player::sharedPlayer()->readEventStatus(buffer) && ProtocolRead::events(buffer, m_events);
}

void ProtocolEventReward::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    // A cut reply is a failure, whose rewards no screen shows.
    if (!(ProtocolRead::rewardsAndNotices(buffer, m_rewards) && readStatus(buffer)) && !buffer->isOverrun())
        markMalformed();
}

void ProtocolEventReward::onFailure()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    if (getErrorCode() == ProtocolFields::kErrorNotEnough && !readStatus(buffer) && !buffer->isOverrun())
        markMalformed();
}
