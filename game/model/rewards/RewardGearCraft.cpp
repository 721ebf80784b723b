/*
 * Loads a craft id and an amount from XML or from a message buffer, and resolves the name and
 * image through the shared craft table whenever they are asked for.
 */
#include "model/rewards/RewardGearCraft.h"

#include <tinyxml.h>

#include "core/CCLog.h"
#include "core/CCString.h"
#include "data/gear/GearCraft.h"
#include "data/gear/GearCraftCache.h"
#include "framework/net/MISocketBuffer.h"
#include "framework/MIXml.h"

bool RewardGearCraft::initWithXml(const TiXmlElement* element)
{
    // The id is read first, so a missing amount returns false with the new id possibly already
    // stored.
    if (!MIXml::queryIntAttribute(element, "gear_craft_id", &m_gearCraftId) ||
        !MIXml::queryIntAttribute(element, "amount", &m_amount)) {
        CCLog("%s failed to init", "RewardGearCraft");
        return false;
    }
    return true;
}

bool RewardGearCraft::readFromBuffer(MISocketBuffer* buffer)
{
    m_gearCraftId = buffer->readInt32();
    m_amount = buffer->readInt32();
    // One check covers both reads; a caller that gets false must not use the fields, which were
    // assigned anyway.
    return !buffer->isOverrun();
}

CCString* RewardGearCraft::getName() const
{
    GearCraft* record = GearCraftCache::sharedGearCraftCache()->getGearCraft(m_gearCraftId);
    return CCString::create(record != nullptr && record->getName() != nullptr ? record->getName()->getCString() : "");
}

CCString* RewardGearCraft::getIconName() const
{
    GearCraft* record = GearCraftCache::sharedGearCraftCache()->getGearCraft(m_gearCraftId);
    return CCString::create(record != nullptr && record->getImage() != nullptr ? record->getImage()->getCString() : "");
}
