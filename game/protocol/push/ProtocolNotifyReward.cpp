/*
 * Fills m_rewards through the shared reader, which also takes the notices that follow; a failure
 * other than a short buffer marks the push malformed.
 */
#include "protocol/push/ProtocolNotifyReward.h"

#include "core/CCArray.h"
#include "framework/net/MISocketBuffer.h"
#include "protocol/ProtocolRead.h"

ProtocolNotifyReward::ProtocolNotifyReward(MISocketBuffer* buffer)
    : MIProtocolNotify(buffer), m_rewards(new CCArray())
{
    setCode(kCode);
}

ProtocolNotifyReward::~ProtocolNotifyReward()
{
    m_rewards->release();
}

void ProtocolNotifyReward::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    if (!ProtocolRead::rewardsAndNotices(buffer, m_rewards) && !buffer->isOverrun()) markMalformed();
}
