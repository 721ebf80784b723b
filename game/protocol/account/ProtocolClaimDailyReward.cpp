/*
 * Puts today's reward into the list up front, since only notices are read from the reply, and sets
 * the daily check count to 0 once the claim succeeds.
 */
#include "protocol/account/ProtocolClaimDailyReward.h"

#include "core/CCArray.h"
#include "model/Player.h"
#include "model/push/NoticeGroup.h"
#include "model/rewards/Reward.h"
#include "protocol/ProtocolFields.h"

ProtocolClaimDailyReward::ProtocolClaimDailyReward(Reward* todayReward) : m_rewards(new CCArray())
{
    setCode(kCode);
    if (todayReward != nullptr) m_rewards->addObject(todayReward);
}

ProtocolClaimDailyReward::~ProtocolClaimDailyReward()
{
    m_rewards->release();
    if (m_noticeGroup != nullptr) m_noticeGroup->release();
}

void ProtocolClaimDailyReward::onSuccess()
{
    NoticeGroup* notices = ProtocolFields::readNotices(getReceiveBuffer());
    if (!ProtocolFields::readsHeld(this, notices != nullptr)) {
        // The notices may have been read and the reply still not hold; the member never took them,
        // so they are released here.
        if (notices != nullptr) notices->release();
        return;
    }
    // The reference from readNotices passes to the member, without a retain.
    m_noticeGroup = notices;
    Player::sharedPlayer()->setDailyCheckCount(0);
}

void ProtocolClaimDailyReward::onFailure()
{
    // Already claimed: the claim button goes idle all the same.
    if (getErrorCode() != ProtocolFields::kErrorAlreadyDone) return;
    Player::sharedPlayer()->setDailyCheckCount(0);
}
