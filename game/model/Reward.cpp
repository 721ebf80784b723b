/*
 * Builds the concrete reward for a type, which is given by name in an XML element or by number in
 * a socket buffer. Both factories create the object first and then let its virtual reader fill it,
 * so a subclass parses just its own fields. A reward whose reader fails is released here and null
 * is returned, so the caller does not get a half-filled one.
 */
#include "model/Reward.h"

#include <tinyxml.h>

#include <cstring>

#include "core/CCLog.h"
#include "core/CCString.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MISocketBuffer.h"
#include "model/RewardGear.h"
#include "model/RewardGearCraft.h"
#include "model/RewardItem.h"
#include "model/RewardResource.h"

Reward* Reward::createFromXml(const TiXmlElement* element)
{
    const char* name = element != nullptr ? element->Attribute("type") : nullptr;
    if (name == nullptr) {
        CCLog("no reward type!!");
        return nullptr;
    }
    Reward* reward = nullptr;
    // These numbers must agree with getTypeByName and with the switch in createFromBuffer; a new
    // kind has to be added in all three places.
    switch (getTypeByName(name)) {
        case 1:
            reward = new RewardResource();
            break;
        case 2:
            reward = new RewardItem();
            break;
        case 3:
            reward = new RewardGearCraft();
            break;
        case 4:
            reward = new RewardGear();
            break;
        default:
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
    if (std::strcmp(name, "resource") == 0) return 1;
    if (std::strcmp(name, "item") == 0) return 2;
    if (std::strcmp(name, "gear_craft") == 0) return 3;
    if (std::strcmp(name, "gear") == 0) return 4;
    return 0;
}

Reward* Reward::createFromBuffer(MISocketBuffer* buffer)
{
    // The type comes first on the wire, and the subclass reads on from where this leaves off.
    const int32_t type = buffer->readInt32();
    Reward* reward = nullptr;
    switch (type) {
        case 1:
            reward = new RewardResource();
            break;
        case 2:
            reward = new RewardItem();
            break;
        case 3:
            reward = new RewardGearCraft();
            break;
        case 4:
            reward = new RewardGear();
            break;
        default:
            // After an overrun the number read is no real type, so it is not reported as an
            // unknown one.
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
