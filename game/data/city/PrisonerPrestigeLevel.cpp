/*
 * Reads one prestige level and its effects from XML. The requirement holds the file's increment
 * until PrisonerParam::load() replaces it with the running total.
 */
#include "data/city/PrisonerPrestigeLevel.h"

#include <tinyxml.h>

#include "core/CCString.h"
#include "data/Effect.h"
#include "data/RecordReader.h"
#include "framework/MIXml.h"

PrisonerPrestigeLevel::PrisonerPrestigeLevel() : m_effects(RecordReader::newArray()) {}

PrisonerPrestigeLevel::~PrisonerPrestigeLevel()
{
    // The name and image are still null if initWithXml() never reached them; the effects array
    // exists from construction on.
    RecordReader::drop(&m_name);
    RecordReader::drop(&m_image);
    m_effects->release();
}

bool PrisonerPrestigeLevel::initWithXml(const TiXmlElement* element)
{
    constexpr const char* kLogText = "PrisonerPrestigeLevel";
    // Stops at the first attribute that fails, and what was read before it stays in the object, so
    // the caller must discard a failed level.
    if (!RecordReader::readResText(element, "name_res_id", &m_name) ||
        !RecordReader::readText(element, "image", &m_image) ||
        !MIXml::queryIntAttribute(element, "level", &m_level) ||
        !MIXml::queryIntAttribute(element, "prestige_requirement", &m_prestigeRequirement)) {
        return RecordReader::failed(kLogText);
    }
    return RecordReader::readChildren<Effect>(element, "effect", m_effects, kLogText);
}
