/*
 * Reads one prestige level with its name, image, requirement and list of effects, and owns all of
 * them until destruction.
 */
#include "data/PrisonerPrestigeLevel.h"

#include "core/CCString.h"
#include "data/DataXml.h"
#include "data/Effect.h"
#include "framework/MIXml.h"

PrisonerPrestigeLevel::PrisonerPrestigeLevel() : m_effects(DataXml::newArray()) {}

PrisonerPrestigeLevel::~PrisonerPrestigeLevel()
{
    DataXml::drop(&m_name);
    DataXml::drop(&m_image);
    m_effects->release();
}

bool PrisonerPrestigeLevel::initWithXml(const TiXmlElement* element)
{
    constexpr const char* kLogText = "PrisonerPrestigeLevel";
    // Stops at the first attribute that can't be read, so a failed record may be partly filled.
    if (!DataXml::readResText(element, "name_res_id", &m_name) ||
        !DataXml::readText(element, "image", &m_image) ||
        !MIXml::queryIntAttribute(element, "level", &m_level) ||
        !MIXml::queryIntAttribute(element, "prestige_requirement", &m_prestigeRequirement)) {
        return DataXml::failed(kLogText);
    }
    // A bad effect fails the whole level, although its own attributes were read.
    return DataXml::readRecords<Effect>(element, "effect", m_effects, kLogText) != 0;
}
