/*
 * Sends the campaign id and reads back rewards, notices and a chest tier, in that order. The reply
 * is read into locals, and the members and the tier change only once readsHeld accepts it. Success
 * and failure both store the tier through setChestTier, which looks the progress up by id when the
 * reply arrives.
 */
#include "protocol/campaign/ProtocolClaimCampaignReward.h"

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "model/campaign/CampaignData.h"
#include "model/push/NoticeGroup.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ProtocolRead.h"

namespace {
constexpr int32_t kAlreadyClaimed = ProtocolFields::kErrorAlreadyDone;
constexpr int32_t kLastTier = 2;
}  // namespace

ProtocolClaimCampaignReward::ProtocolClaimCampaignReward(int32_t campaignId, int32_t /*unused*/)
    : m_campaignId(campaignId), m_rewards(new CCArray())
{
    setCode(kCode);
}

ProtocolClaimCampaignReward::~ProtocolClaimCampaignReward()
{
    m_rewards->release();
    if (m_noticeGroup != nullptr) m_noticeGroup->release();
}

void ProtocolClaimCampaignReward::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(m_campaignId);
}

void ProtocolClaimCampaignReward::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    CCArray* rewards = CCArray::create();
    // Notices apply to the player as they are read; the group stops at the first cut one.
    NoticeGroup* notices =
        ProtocolRead::rewards(buffer, rewards) ? ProtocolFields::readNotices(buffer) : nullptr;
    // The tier lies behind the notices, so it is read only once both lists came through; otherwise
    // it is -1.
    const int32_t tier = notices != nullptr ? buffer->readInt32() : -1;
    if (ProtocolFields::readsHeld(this, notices != nullptr)) {
        m_rewards->addObjectsFromArray(rewards);
        assignRetained(m_noticeGroup, notices);
        setChestTier(tier);
    }
    // The member took its own reference above, so the local one is dropped whether or not the
    // reply held.
    if (notices != nullptr) notices->release();
}

void ProtocolClaimCampaignReward::onFailure()
{
    // No tier is read from this reply; 2 is stored whatever the progress showed before.
    if (getErrorCode() == kAlreadyClaimed) setChestTier(kLastTier);
}

void ProtocolClaimCampaignReward::setChestTier(int32_t tier) const
{
    Player* player = Player::sharedPlayer();
    CampaignData* progress = player->getCampaignData(m_campaignId);
    if (progress == nullptr) {
        CCLog("protocol %d: no progress on campaign %d", getCode(), m_campaignId);
        return;
    }
    progress->setChestTier(tier);
}
