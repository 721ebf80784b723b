/*
 * Reads both reward lists into local arrays and hands them on only when every part could be read,
 * so a failed reply leaves the stored lists and the player's chips alone. The notices are read
 * straight into the member.
 */
#include "protocol/account/ProtocolClaimOnlineReward.h"

#include "core/CCArray.h"
#include "framework/MIUtils.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "model/push/NoticeGroup.h"
#include "protocol/ProtocolRead.h"

ProtocolClaimOnlineReward::ProtocolClaimOnlineReward()
    : m_rewards(new CCArray()), m_notices(new NoticeGroup()), m_specialRewards(new CCArray())
{
    setCode(kCode);
}

ProtocolClaimOnlineReward::~ProtocolClaimOnlineReward()
{
    m_rewards->release();
    m_notices->release();
    m_specialRewards->release();
}

void ProtocolClaimOnlineReward::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    CCArray* rewards = CCArray::create();
    CCArray* special = CCArray::create();
    // The order is that of the reply, and the first failure stops the rest from being read at a
    // wrong position.
    if (!ProtocolRead::rewards(buffer, rewards) || !m_notices->readFromBuffer(buffer) ||
        !ProtocolRead::rewards(buffer, special)) {
        // Only a failure without an overrun is marked here.
        if (!buffer->isOverrun()) markMalformed();
        return;
    }
    m_rewards->addObjectsFromArray(rewards);
    m_specialRewards->addObjectsFromArray(special);
    Player* player = Player::sharedPlayer();
    player->setCasinoChips(0);
    player->setCasinoChipTime(currentTimeMillis());
}
