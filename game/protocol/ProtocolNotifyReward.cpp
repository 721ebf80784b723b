/*
 * Collects the rewards of a push and applies its notices. The rewards wait in a temporary array
 * and reach m_rewards once the notices have been read too.
 */
#include "protocol/ProtocolNotifyReward.h"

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
    CCArray* rewards = CCArray::create();
    if (!ProtocolRead::rewards(buffer, rewards) || !ProtocolRead::notices(buffer)) {
        // An overrun is a failure already; the mark covers records refused for other reasons.
        if (!buffer->isOverrun()) markMalformed();
        return;
    }
    m_rewards->addObjectsFromArray(rewards);
}
