#include "data/RecordReader.h"

#include <tinyxml.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/MIXml.h"
#include "model/Reward.h"

bool RecordReader::fail()
{
    if (m_ok) failed(m_logText);
    m_ok = false;
    return false;
}

const char* RecordReader::text(const char* name)
{
    if (!m_ok) return nullptr;
    const char* value = m_element->Attribute(name);
    if (value == nullptr) fail();
    return value;
}

void RecordReader::integer(const char* name, int32_t* field)
{
    if (text(name) != nullptr) MIXml::queryIntAttribute(m_element, name, field);
}

void RecordReader::integer64(const char* name, int64_t* field)
{
    if (text(name) != nullptr) MIXml::queryInt64Attribute(m_element, name, field);
}

void RecordReader::real(const char* name, float* field)
{
    const char* value = text(name);
    if (value != nullptr) *field = parseFloat(value);
}

void RecordReader::string(const char* name, CCString** field)
{
    const char* value = text(name);
    if (value != nullptr) assign(field, value);
}

void RecordReader::stringResource(const char* name, CCString** field)
{
    const char* key = text(name);
    if (key != nullptr) assign(field, getStringResource(key));
}

void RecordReader::list(const char* name, std::vector<std::string>* pieces, int minimum)
{
    const char* value = text(name);
    if (value == nullptr) return;
    // Counted before anything is allocated for it.
    const long count = 1 + std::count(value, value + std::strlen(value), ',');
    if (count < minimum || count > kMaxListLength) {
        CCLog("bad list length of %s: %ld", name, count);
        fail();
        return;
    }
    *pieces = splitString(value, ",");
}

float RecordReader::parseFloat(const char* text)
{
    if (text == nullptr) return 0;
    errno = 0;
    char* end = nullptr;
    const float number = std::strtof(text, &end);
    if (end == text || errno != 0 || !std::isfinite(number)) return 0;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    return *end == '\0' ? number : 0;
}

bool RecordReader::isBareFileName(const char* text)
{
    if (text == nullptr || *text == '\0') return false;
    return std::strpbrk(text, "/\\") == nullptr && std::strstr(text, "..") == nullptr;
}

void RecordReader::assign(CCString** field, const char* text)
{
    auto* string = new CCString(text);
    if (*field != nullptr) (*field)->release();
    *field = string;
}

int RecordReader::failed(const char* logText)
{
    CCLog("%s failed to init", logText);
    return 0;
}

CCArray* RecordReader::newArray()
{
    auto* array = new CCArray();
    array->init();
    return array;
}

void RecordReader::readRewards(const TiXmlElement* parent, const char* elementName, CCArray* into)
{
    for (const TiXmlElement* child = firstChild(parent, elementName); child != nullptr;
         child = nextSibling(child, elementName)) {
        Reward* reward = Reward::createFromXml(child);
        if (reward == nullptr) continue;
        into->addObject(reward);
        reward->release();
    }
}

const TiXmlElement* RecordReader::firstChild(const TiXmlElement* parent, const char* name)
{
    return parent->FirstChildElement(name);
}

const TiXmlElement* RecordReader::nextSibling(const TiXmlElement* element, const char* name)
{
    return element->NextSiblingElement(name);
}
