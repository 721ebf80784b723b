/*
 * Sends a craft id and an essence amount, then brings the player in line with the reply. Success
 * and the two handled failures share readForgeState(): it reads everything first and changes the
 * player only if the buffer did not run out. A success adds one gear to the player's list, a
 * failure reads the whole list again.
 */
#include "protocol/gear/ProtocolGearForge.h"

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "data/gear/GearCraftData.h"
#include "data/gear/GearData.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "protocol/DeferredRead.h"
#include "protocol/ProtocolFields.h"

ProtocolGearForge::ProtocolGearForge(int32_t craftId, int32_t essenceAmount)
    : m_craftId(craftId), m_essenceAmount(essenceAmount)
{
    setCode(kCode);
}

ProtocolGearForge::~ProtocolGearForge()
{
    if (m_gear != nullptr) m_gear->release();
}

void ProtocolGearForge::encode()
{
    MIProtocolResponse::encode();
    MISocketBuffer* buffer = getSendBuffer();
    buffer->writeInt32(m_craftId);
    buffer->writeInt32(m_essenceAmount);
}

void ProtocolGearForge::onSuccess()
{
    readForgeState(false);
}

void ProtocolGearForge::onFailure()
{
    if (getErrorCode() == ProtocolFields::kErrorNotEnough) {
        // The lacking id comes ahead of the state in this reply, so it has to be read first.
        const int32_t lacking = getReceiveBuffer()->readInt32();
        readForgeState(true);
        // Kept only when the rest of the reply was there too; after a short one getLackingId()
        // stays 0.
        if (!getReceiveBuffer()->isOverrun()) m_lackingId = lacking;
    } else if (getErrorCode() == 20011) {
        readForgeState(true);
    }
}

void ProtocolGearForge::readForgeState(bool wholeList)
{
    MISocketBuffer* buffer = getReceiveBuffer();
    const int32_t craftId = buffer->readInt32();
    const int32_t craftCount = buffer->readInt32();
    DeferredRead firstUpdate;
    firstUpdate.capture(buffer, DeferredRead::kPropertyUpdate);
    DeferredRead gears;
    GearData* gear = nullptr;
    if (wholeList) {
        gears.capture(buffer, DeferredRead::kGears);
    } else {
        // The reference from new passes to m_gear below. The player's list retains the gear for
        // itself, so the destructor's release does not take it away from the player.
        gear = new GearData();
        gear->readFromBuffer(buffer);
    }
    DeferredRead secondUpdate;
    secondUpdate.capture(buffer, DeferredRead::kPropertyUpdate);
    if (buffer->isOverrun()) {
        if (gear != nullptr) gear->release();
        return;
    }

    m_gear = gear;
    Player* player = Player::sharedPlayer();
    // The accrued resources are stored before an update overwrites one of them.
    player->updateResources();
    if (GearCraftData* held = player->getGearCraft(craftId)) {
        held->setCount(craftCount);
    } else {
        CCLog("message %d: gear craft %d is not held; its count is skipped", getCode(), craftId);
    }
    firstUpdate.apply();
    // Only one of the two was filled above: gear after a success, gears after a failure.
    if (gear != nullptr) player->getGears()->addObject(gear);
    gears.apply();
    secondUpdate.apply();
}
