/*
 * Sends the id of one gear and, on success, reads notices and rewards, keeps both for the caller
 * and drops the gear from the player's list. The rewards are gathered in a local array and reach
 * m_rewards only after the reads held. A failure saying that the gear is gone already ends in the
 * same removal.
 */
#include "protocol/gear/ProtocolGearBreak.h"

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "data/gear/GearData.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "model/push/NoticeGroup.h"
#include "protocol/DeferredRead.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ProtocolRead.h"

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
    NoticeGroup* notices = ProtocolFields::readNotices(buffer);
    auto* rewards = new CCArray();
    const bool ok = notices != nullptr && ProtocolRead::rewards(buffer, rewards);
    // The reference from readNotices() is owned here: it either passes to m_noticeGroup, which the
    // destructor releases, or is released in the other branch.
    if (ProtocolFields::readsHeld(this, ok)) {
        m_noticeGroup = notices;
        m_rewards->addObjectsFromArray(rewards);
        removeGear();
    } else if (notices != nullptr) {
        notices->release();
    }
    rewards->release();
}

void ProtocolGearBreak::onFailure()
{
    if (getErrorCode() != ProtocolFields::kErrorAlreadyDone) return;
    // The gear is gone already: two property updates resynchronise what it cost.
    MISocketBuffer* buffer = getReceiveBuffer();
    DeferredRead first;
    DeferredRead second;
    first.capture(buffer, DeferredRead::kPropertyUpdate);
    second.capture(buffer, DeferredRead::kPropertyUpdate);
    // Both updates are only captured so far, so a short reply leaves the player's properties and
    // gear list as they were.
    if (buffer->isOverrun()) return;
    first.apply();
    second.apply();
    removeGear();
}

void ProtocolGearBreak::removeGear() const
{
    Player* player = Player::sharedPlayer();
    if (GearData* gear = player->getGear(m_gearId)) {
        // The list gives up its reference here, so gear must not be used after this call.
        player->getGears()->removeObject(gear);
    } else {
        CCLog("message %d: gear %d is not held; nothing to remove", getCode(), m_gearId);
    }
    player->sortGears();
}
