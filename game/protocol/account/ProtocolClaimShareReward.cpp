/*
 * Creates an empty reward list and releases it with the object.
 */
#include "protocol/account/ProtocolClaimShareReward.h"

#include "core/CCArray.h"

ProtocolClaimShareReward::ProtocolClaimShareReward() : m_rewards(new CCArray())
{
    setCode(kCode);
}

ProtocolClaimShareReward::~ProtocolClaimShareReward()
{
    m_rewards->release();
}
