/*
 * Fills a gear reward from an XML element or a message buffer and looks up its name and image in
 * the shared gear table on every call. Since no record is cached, a changed id takes effect at the
 * next getter call.
 */
#include "model/rewards/RewardGear.h"

#include <tinyxml.h>

#include "core/CCLog.h"
#include "core/CCString.h"
#include "data/gear/Gear.h"
#include "data/gear/GearCache.h"
#include "framework/net/MISocketBuffer.h"
#include "framework/MIXml.h"

bool RewardGear::initWithXml(const TiXmlElement* element)
{
    // The || stops at the first failed attribute, so a failure can leave the earlier fields
    // already set.
    if (!MIXml::queryIntAttribute(element, "gear_id", &m_gearId) ||
        !MIXml::queryIntAttribute(element, "quality", &m_quality) ||
        !MIXml::queryIntAttribute(element, "rune_id", &m_runeId)) {
        CCLog("%s failed to init", "RewardGear");
        return false;
    }
    return true;
}

bool RewardGear::readFromBuffer(MISocketBuffer* buffer)
{
    m_gearId = buffer->readInt32();
    m_quality = buffer->readInt32();
    m_runeId = buffer->readInt32();
    // Checked once after all three reads, so on false the fields have already been overwritten.
    return !buffer->isOverrun();
}

CCString* RewardGear::getName() const
{
    Gear* record = GearCache::sharedGearCache()->getGear(m_gearId);
    return CCString::create(record != nullptr && record->getName() != nullptr ? record->getName()->getCString() : "");
}

CCString* RewardGear::getIconName() const
{
    Gear* record = GearCache::sharedGearCache()->getGear(m_gearId);
    return CCString::create(record != nullptr && record->getImage() != nullptr ? record->getImage()->getCString() : "");
}
