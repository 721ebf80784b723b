/*
 * Fills one record from an XML element, the two required integers before the child effects, which
 * go into an array the record owns from construction until destruction.
 */
#include "data/VIP.h"

#include <tinyxml.h>

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "data/Effect.h"
#include "data/RecordReader.h"
#include "framework/MIXml.h"

VIP::VIP() : m_effects(new CCArray())
{
    m_effects->init();
}

VIP::~VIP()
{
    m_effects->release();
}

bool VIP::initWithXml(const TiXmlElement* element)
{
    if (!MIXml::queryIntAttribute(element, "level", &m_level) ||
        !MIXml::queryIntAttribute(element, "gold_charged", &m_goldCharged)) {
        CCLog("%s failed to init", "VIP");
        return false;
    }
    return RecordReader::readChildren<Effect>(element, "effect", m_effects, "VIP");
}
