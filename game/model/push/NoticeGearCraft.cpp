/*
 * Updates the player's material record in place, or adds one when none is held.
 */
#include "model/push/NoticeGearCraft.h"

#include "core/CCArray.h"
#include "data/gear/GearCraftData.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"

bool NoticeGearCraft::readFromBuffer(MISocketBuffer* buffer)
{
    m_delta = buffer->readInt32();
    // Used only for the lookup; the record that follows carries its own id.
    const int32_t craftId = buffer->readInt32();
    if (!ModelRead::intact(buffer)) return false;
    Player* player = Player::sharedPlayer();
    GearCraftData* held = player != nullptr ? player->getGearCraft(craftId) : nullptr;
    if (held != nullptr) return held->readFromBuffer(buffer);
    auto* record = new GearCraftData();
    const bool read = record->readFromBuffer(buffer);
    // A craft that does not resolve is consumed without getting an entry.
    if (read && player != nullptr && record->getGearCraft() != nullptr) player->getGearCrafts()->addObject(record);
    record->release();
    return read;
}
