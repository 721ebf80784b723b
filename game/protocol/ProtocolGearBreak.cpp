/*
 * Breaks one gear and brings the player's gear list into line with the reply. On success the
 * notices and rewards are read into local objects, and the rewards are published and the gear
 * removed once the buffer shows no overrun. A failure with code 20019 takes the same removal step
 * after two property updates.
 */
#include "protocol/ProtocolGearBreak.h"

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "data/GearData.h"
#include "framework/net/MISocketBuffer.h"
#include "model/NoticeGroup.h"
#include "model/Player.h"
#include "model/Reward.h"
#include "protocol/ReplyLists.h"
#include "protocol/ReplyRecord.h"

namespace {
// A reward's type and the smallest kind's fields.
constexpr int32_t kMinRewardBytes = 4 + 8;
}  // namespace

ProtocolGearBreak::ProtocolGearBreak(int32_t gearId, int32_t) : m_gearId(gearId), m_rewards(new CCArray())
{
    setCode(kCode);
}

ProtocolGearBreak::~ProtocolGearBreak()
{
    m_rewards->release();
    if (m_noticeGroup != nullptr) m_noticeGroup->release();
}

void ProtocolGearBreak::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(m_gearId);
}

void ProtocolGearBreak::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    // Each notice is applied as it is read; one that cannot be read ends the reply there.
    auto* group = new NoticeGroup();
    // Once the reply is cut short the list read below finds no bytes, and the overrun test then
    // skips the commit.
    if (!group->readFromBuffer(buffer)) ReplyLists::markCutShort(buffer);
    auto* rewards = new CCArray();
    ReplyLists::read(buffer, rewards, kMinRewardBytes, [](MISocketBuffer* b, CCArray* into) {
        Reward* reward = Reward::createFromBuffer(b);
        if (reward == nullptr) return false;
        into->addObject(reward);
        // The array keeps its own reference, so the one from createFromBuffer is dropped here.
        reward->release();
        return true;
    });
    if (!buffer->isOverrun()) {
        m_noticeGroup = group;
        // The member needs a reference of its own, since the creation reference is released at the
        // end on both paths.
        m_noticeGroup->retain();
        m_rewards->addObjectsFromArray(rewards);
        removeGear();
    }
    rewards->release();
    group->release();
}

void ProtocolGearBreak::onFailure()
{
    if (getErrorCode() != 20019) return;
    // The gear is gone already: two property updates resynchronise what it cost.
    MISocketBuffer* buffer = getReceiveBuffer();
    ReplyRecord first(ReplyRecord::kPropertyUpdate);
    ReplyRecord second(ReplyRecord::kPropertyUpdate);
    // Both records are read before either is applied, so a cut in the second leaves the first
    // without effect too.
    first.read(buffer);
    second.read(buffer);
    if (buffer->isOverrun()) return;
    first.apply(getCode());
    second.apply(getCode());
    removeGear();
}

void ProtocolGearBreak::removeGear() const
{
    Player* player = Player::sharedPlayer();
    if (player == nullptr) return;
    // A gear that is not held is logged and tolerated, because the wanted state, no such gear in
    // the list, is already reached.
    if (GearData* gear = player->getGear(m_gearId)) {
        player->getGears()->removeObject(gear);
    } else {
        CCLog("message %d: gear %d is not held; nothing to remove", getCode(), m_gearId);
    }
    player->sortGears();
}
