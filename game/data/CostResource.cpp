/*
 * Reads a price in a resource, turning the property name into its Player id while loading.
 */
#include "data/CostResource.h"

#include <tinyxml.h>

#include "core/CCLog.h"
#include "framework/MIXml.h"
#include "model/Player.h"

bool CostResource::initWithXml(const TiXmlElement* element)
{
    const char* status = element->Attribute("status");
    if (status == nullptr) {
        CCLog("%s failed to init", "CostResource");
        return false;
    }
    m_status = Player::getPropertyIdByName(status);
    // m_status has already changed if this fails, so an object that failed to init should be
    // discarded.
    if (!MIXml::queryInt64Attribute(element, "amount", &m_amount)) {
        CCLog("%s failed to init", "CostResource");
        return false;
    }
    return true;
}
