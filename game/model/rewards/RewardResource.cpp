/*
 * Loads a player property id and an amount, by property name from XML or by number from a buffer,
 * and leaves the display name and icon to Player.
 */
#include "model/rewards/RewardResource.h"

#include <tinyxml.h>

#include "core/CCLog.h"
#include "core/CCString.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/MIXml.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"

bool RewardResource::initWithXml(const TiXmlElement* element)
{
    const char* status = element->Attribute("status");
    if (status == nullptr || !MIXml::queryInt64Attribute(element, "amount", &m_amount)) {
        CCLog("%s failed to init", "RewardResource");
        return false;
    }
    // Reached only when both attributes are present; an unknown name still counts as success.
    m_propertyId = Player::getPropertyIdByName(status);
    return true;
}

bool RewardResource::readFromBuffer(MISocketBuffer* buffer)
{
    m_propertyId = buffer->readInt32();
    m_amount = buffer->readInt64();
    return !buffer->isOverrun();
}

CCString* RewardResource::getName() const
{
    return Player::getPropertyDisplayName(m_propertyId);
}

CCString* RewardResource::getIconName() const
{
    return Player::getPropertyIconName(m_propertyId);
}

CCString* RewardResource::getAmountText() const
{
    // Both ends are included: 800004 gets the short text, while 800005 with 1500000 gives "x
    // 1500000".
    if (m_propertyId >= 800001 && m_propertyId <= 800004) return Reward::getAmountText();
    return safeFormatString("x %lld", static_cast<long long>(m_amount));
}
