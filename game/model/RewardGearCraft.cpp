/*
 * Reads a gear-craft id and an amount, either from the attributes of an XML element or as two
 * int32 values in that order; a missing attribute or an overrun gives false.
 */
#include "model/RewardGearCraft.h"

#include <tinyxml.h>

#include "core/CCLog.h"
#include "framework/net/MISocketBuffer.h"
#include "framework/MIXml.h"

bool RewardGearCraft::initWithXml(const TiXmlElement* element)
{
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
    return !buffer->isOverrun();
}
