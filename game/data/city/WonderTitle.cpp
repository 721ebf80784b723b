/*
 * Reads a title's id, name, image and effects from XML, and releases the strings and the effect
 * array with the title.
 */
#include "data/city/WonderTitle.h"

#include <tinyxml.h>

#include "core/CCString.h"
#include "data/Effect.h"
#include "data/RecordReader.h"
#include "framework/MIXml.h"

WonderTitle::WonderTitle() : m_effects(RecordReader::newArray()) {}

WonderTitle::~WonderTitle()
{
    RecordReader::drop(&m_name);
    RecordReader::drop(&m_image);
    // Created in the constructor and not replaced afterwards, so it needs no null check.
    m_effects->release();
}

bool WonderTitle::initWithXml(const TiXmlElement* element)
{
    constexpr const char* kLogText = "WonderTitle";
    // Reading stops at the first missing attribute, which leaves the later ones unread.
    if (!MIXml::queryIntAttribute(element, "id", &m_id) ||
        !RecordReader::readResText(element, "name_res_id", &m_name) ||
        !RecordReader::readText(element, "image", &m_image)) {
        return RecordReader::failed(kLogText);
    }
    return RecordReader::readChildren<Effect>(element, "effect", m_effects, kLogText);
}
