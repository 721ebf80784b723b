/*
 * Builds rewards from either XML or a server message. Both paths end in the same type table, then
 * the new object reads its own fields, and a failed read releases it and returns null. Unlike
 * notices, nothing here is applied to the player. The display methods at the end are defaults for
 * kinds that do not override them.
 */
#include "model/rewards/Reward.h"

#include <tinyxml.h>

#include <cstring>

#include "core/CCLog.h"
#include "core/CCString.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MISocketBuffer.h"
#include "model/rewards/RewardGear.h"
#include "model/rewards/RewardGearCraft.h"
#include "model/rewards/RewardItem.h"
#include "model/rewards/RewardResource.h"

namespace {

// An empty reward of the kind, or null for a type outside the table.
Reward* newOfType(int32_t type)
{
    switch (type) {
        case 1:
            return new RewardResource();
        case 2:
            return new RewardItem();
        case 3:
            return new RewardGearCraft();
        case 4:
            return new RewardGear();
        default:
            return nullptr;
    }
}

}  // namespace

Reward* Reward::createFromXml(const TiXmlElement* element)
{
    const char* name = element != nullptr ? element->Attribute("type") : nullptr;
    if (name == nullptr) {
        CCLog("no reward type!!");
        return nullptr;
    }
    // An unknown name becomes 0, which newOfType turns into null; "gear" becomes 4 and gives a
    // RewardGear.
    Reward* reward = newOfType(getTypeByName(name));
    if (reward == nullptr) {
        CCLog("wrong reward type!!");
        return nullptr;
    }
    if (!reward->initWithXml(element)) {
        reward->release();
        return nullptr;
    }
    return reward;
}

int Reward::getTypeByName(const char* name)
{
    if (name == nullptr) return 0;
    // Whole names are compared, case included, so "gear" cannot match "gear_craft" and "Item"
    // gives 0. The numbers must stay in step with newOfType.
    if (std::strcmp(name, "resource") == 0) return 1;
    if (std::strcmp(name, "item") == 0) return 2;
    if (std::strcmp(name, "gear_craft") == 0) return 3;
    if (std::strcmp(name, "gear") == 0) return 4;
    return 0;
}

Reward* Reward::createFromBuffer(MISocketBuffer* buffer)
{
    const int32_t type = buffer->readInt32();
    Reward* reward = newOfType(type);
    if (reward == nullptr) {
        // Stays quiet after an overrun, when the type did not come from the message.
        if (!buffer->isOverrun()) CCLog("unknown reward type %d", type);
        return nullptr;
    }
    if (!reward->readFromBuffer(buffer)) {
        CCLog("reward of type %d cut short", type);
        reward->release();
        return nullptr;
    }
    return reward;
}

CCString* Reward::getName() const
{
    // An empty string instead of null lets callers use the result unchecked.
    return CCString::create("");
}

CCString* Reward::getIconName() const
{
    return CCString::create("");
}

CCString* Reward::getAmountText() const
{
    return safeFormatString("x %s", formatAmount(getAmount())->getCString());
}
