/*
 * Copies the figures of a finished or running fight into a plain report and writes them to a
 * buffer in a fixed order. The loot is walked twice with the same filter, lootFields, first to
 * count the entries that can be sent and then to write them. Amounts too large for the wire are
 * held at its limits.
 */
#include "protocol/campaign/FightReport.h"

#include <algorithm>
#include <limits>

#include "core/CCArray.h"
#include "data/items/Item.h"
#include "framework/net/MISocketBuffer.h"
#include "model/campaign/LevelCombatData.h"
#include "model/rewards/RewardGearCraft.h"
#include "model/rewards/RewardItem.h"
#include "model/rewards/RewardResource.h"

namespace {

// The wire has 32 bits for a resource amount: a larger one is sent as the most it can carry,
// never wrapped into a negative loss.
int32_t saturated(int64_t amount)
{
    // An amount of 3000000000 is sent as 2147483647; a plain cast would make it -1294967296.
    return static_cast<int32_t>(std::clamp<int64_t>(amount, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Id and amount of a loot entry of the kinds the floor drops; false for any other kind.
bool lootFields(CCObject* entry, int32_t& type, int32_t& id, int32_t& amount)
{
    // The reward's class decides the type number sent: 1 for a resource, 2 for an item, 3 for a
    // gear craft. For any other kind the three outputs keep their old values, so callers must look
    // at the result first.
    if (auto* resource = dynamic_cast<RewardResource*>(entry)) {
        type = 1;
        id = resource->getPropertyId();
        amount = saturated(resource->getResourceAmount());
    } else if (auto* item = dynamic_cast<RewardItem*>(entry)) {
        type = 2;
        // An entry that has lost its item is still sent, with -1 as its id.
        id = item->getItem() != nullptr ? item->getItem()->getId() : -1;
        amount = item->getItemAmount();
    } else if (auto* craft = dynamic_cast<RewardGearCraft*>(entry)) {
        type = 3;
        id = craft->getGearCraftId();
        amount = craft->getCraftAmount();
    } else {
        return false;
    }
    return true;
}

}  // namespace

FightReport FightReport::of(LevelCombatData* fight)
{
    FightReport report;
    if (fight == nullptr) return report;
    report.strength = fight->getStrength();
    report.strengthCounterpart = fight->getStrengthCounterpart();
    report.progressPercent = fight->getProgressPercent();
    report.killedEnemyValue = fight->getKilledEnemyValue();
    // The pointer is copied without a retain, so the report must be written while something else
    // still holds the loot.
    report.loot = fight->getLoot();
    return report;
}

void FightReport::write(MISocketBuffer* buffer) const
{
    buffer->writeInt64(strength);
    buffer->writeInt64(strengthCounterpart);
    buffer->writeInt32(progressPercent);
    buffer->writeInt64(killedEnemyValue);
    const unsigned int n = loot != nullptr ? loot->count() : 0;
    int32_t type = 0;
    int32_t id = 0;
    int32_t amount = 0;
    int32_t written = 0;
    for (unsigned int i = 0; i < n; ++i) {
        // The count precedes the entries on the wire, so it has to be known before the first one
        // is written. With three entries of which one is of another kind, 2 is sent, followed by
        // six int32 values.
        if (lootFields(loot->objectAtIndex(i), type, id, amount)) ++written;
    }
    buffer->writeInt32(written);
    for (unsigned int i = 0; i < n; ++i) {
        // This must skip exactly the entries the first loop left out, or the count would no longer
        // match what follows.
        if (!lootFields(loot->objectAtIndex(i), type, id, amount)) continue;
        buffer->writeInt32(type);
        buffer->writeInt32(id);
        buffer->writeInt32(amount);
    }
}
