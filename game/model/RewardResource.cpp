/*
 * Reads a resource reward from XML: Player turns the status name into a property id, and the
 * amount is read as a 64-bit value.
 */
#include "model/RewardResource.h"

#include <tinyxml.h>

#include "core/CCLog.h"
#include "framework/MIXml.h"
#include "model/Player.h"

bool RewardResource::initWithXml(const TiXmlElement* element)
{
    const char* status = element->Attribute("status");
    if (status == nullptr || !MIXml::queryInt64Attribute(element, "amount", &m_amount)) {
        CCLog("%s failed to init", "RewardResource");
        return false;
    }
    m_propertyId = Player::getPropertyIdByName(status);
    return true;
}
