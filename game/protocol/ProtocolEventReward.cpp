/*
 * Claims the reward of one event: the event id goes out, then rewards, notices and the event
 * status are read in that order. Rewards gather in a temporary array and reach m_rewards once the
 * whole reply has been read, while notices act on the player as they are read.
 */
#include "protocol/ProtocolEventReward.h"

#include "core/CCArray.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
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
    return ProtocolRead::player(kCode)->readEventStatus(buffer) && ProtocolRead::events(buffer, m_events);
}

void ProtocolEventReward::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    CCArray* rewards = CCArray::create();
    // The short-circuit keeps the wire order: a part is read once those before it have held.
    if (!ProtocolRead::rewards(buffer, rewards) || !ProtocolRead::notices(buffer) || !readStatus(buffer)) {
        // An overrun already counts as a failure, so the mark is for a record that was refused
        // although its bytes were there.
        if (!buffer->isOverrun()) markMalformed();
        return;
    }
    m_rewards->addObjectsFromArray(rewards);
}

void ProtocolEventReward::onFailure()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    if (getErrorCode() == ProtocolRead::kNotEnough && !readStatus(buffer) && !buffer->isOverrun())
        markMalformed();
}
