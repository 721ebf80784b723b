/*
 * Fills a boost from one XML element and owns the two strings made on the way.
 */
#include "data/Boost.h"

#include <tinyxml.h>

#include "core/CCLog.h"
#include "core/CCString.h"
#include "data/Effect.h"
#include "data/StringResCache.h"
#include "data/items/Shop.h"

namespace {

bool failed()
{
    CCLog("%s failed to init", "Boost");
    return false;
}

}  // namespace

Boost::~Boost()
{
    if (m_image != nullptr) m_image->release();
    if (m_description != nullptr) m_description->release();
}

// Members are set as the attributes are read, so a failure keeps the earlier ones: without
// shop_group_type, the image and effect type are set and the description stays null. Call it once
// per object, since the strings are stored without releasing earlier ones.
bool Boost::initWithXml(const TiXmlElement* element)
{
    const char* image = element->Attribute("image");
    if (image == nullptr) return failed();
    m_image = new CCString(image);
    const char* effect = element->Attribute("effect_type");
    if (effect == nullptr) return failed();
    m_effectType = Effect::typeFromName(effect);
    const char* group = element->Attribute("shop_group_type");
    if (group == nullptr) return failed();
    m_shopGroupType = Shop::shopGroupTypeFromName(group);
    const char* description = element->Attribute("description_res_id");
    if (description == nullptr) return failed();
    m_description = new CCString(getStringResource(description));
    return true;
}
