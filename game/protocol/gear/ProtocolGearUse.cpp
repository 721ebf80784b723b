/*
 * Sends a gear's id and an action, then follows the two ids in the reply, not the request: the
 * first gear's equipped flag is cleared, the second's is set.
 */
#include "protocol/gear/ProtocolGearUse.h"

#include "core/CCLog.h"
#include "data/gear/GearData.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"

namespace {

void setEquipped(Player* player, int32_t messageCode, int32_t gearId, bool equipped)
{
    // 0 and below name no gear (nothing was worn in that slot, or nothing is put on).
    if (gearId <= 0) return;
    if (GearData* gear = player->getGear(gearId)) {
        gear->setEquipped(equipped);
    } else {
        CCLog("message %d: gear %d is not held; its equipped flag is skipped", messageCode, gearId);
    }
}

}  // namespace

ProtocolGearUse::ProtocolGearUse(GearData* gear, int32_t action) : m_gear(gear), m_action(action)
{
    setCode(kCode);
    m_gear->retain();
}

ProtocolGearUse::~ProtocolGearUse()
{
    m_gear->release();
}

void ProtocolGearUse::encode()
{
    MIProtocolResponse::encode();
    MISocketBuffer* buffer = getSendBuffer();
    buffer->writeInt32(m_gear->getId());
    buffer->writeInt32(m_action);
}

void ProtocolGearUse::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    const int32_t offId = buffer->readInt32();
    const int32_t onId = buffer->readInt32();
    Player* player = Player::sharedPlayer();
    // Both ids must be there before a flag changes, or one gear could come off without the other
    // going on.
    if (buffer->isOverrun()) return;
    player->updateResources();
    // Ids 12 and 30 clear the flag of 12 and set that of 30; 0 and 30 only set 30.
    setEquipped(player, getCode(), offId, false);
    setEquipped(player, getCode(), onId, true);
    player->sortGears();
}
