/*
 * Reads one title from XML, its id and texts before its effects, and owns both strings and the
 * effect array until destruction.
 */
#include "data/WonderTitle.h"

#include "core/CCString.h"
#include "data/DataXml.h"
#include "data/Effect.h"
#include "framework/MIXml.h"

WonderTitle::WonderTitle() : m_effects(DataXml::newArray()) {}

WonderTitle::~WonderTitle()
{
    DataXml::drop(&m_name);
    DataXml::drop(&m_image);
    m_effects->release();
}

bool WonderTitle::initWithXml(const TiXmlElement* element)
{
    constexpr const char* kLogText = "WonderTitle";
    // The chain stops at the first read that fails, so the fields after it keep their earlier
    // values.
    if (!MIXml::queryIntAttribute(element, "id", &m_id) ||
        !DataXml::readResText(element, "name_res_id", &m_name) ||
        !DataXml::readText(element, "image", &m_image)) {
        return DataXml::failed(kLogText);
    }
    return DataXml::readRecords<Effect>(element, "effect", m_effects, kLogText) != 0;
}
