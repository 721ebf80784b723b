/*
 * Reads attributes of a data element into typed fields, in two styles. A reader object remembers
 * its first failure and skips the later reads, so calls can be chained and the outcome checked
 * once at the end. The static helpers keep no such state and report each result to the caller.
 * Both styles share the reference rules for strings: a field owns its text, and replacing it
 * releases the old one.
 */
#include "data/RecordReader.h"

#include <tinyxml.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/CCString.h"
#include "data/Effect.h"
#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/MIXml.h"
#include "model/rewards/Reward.h"

bool RecordReader::fail(const char* reason)
{
    // Only the first failure is logged, so one bad record doesn't fill the log; without a log text
    // it stays silent.
    if (m_ok && m_logText != nullptr) {
        if (reason != nullptr) CCLog("%s: %s", m_logText, reason);
        failed(m_logText);
    }
    m_ok = false;
    return false;
}

const char* RecordReader::text(const char* name)
{
    // After a failure every read ends here, and the remaining fields keep their values.
    if (!m_ok) return nullptr;
    const char* value = m_element->Attribute(name);
    if (value == nullptr) fail();
    return value;
}

RecordReader& RecordReader::integer(const char* name, int32_t* field)
{
    // The text is fetched first because that call records a missing attribute as a failure.
    if (text(name) != nullptr) MIXml::queryIntAttribute(m_element, name, field);
    return *this;
}

RecordReader& RecordReader::integer64(const char* name, int64_t* field)
{
    if (text(name) != nullptr) MIXml::queryInt64Attribute(m_element, name, field);
    return *this;
}

RecordReader& RecordReader::real(const char* name, float* field, FloatText form)
{
    const char* value = text(name);
    if (value == nullptr) return *this;
    // The two forms differ on trailing characters: "1.5x" gives 0 as Whole and 1.5 otherwise.
    if (form == FloatText::Whole) {
        *field = parseFloat(value);
    } else {
        char* end = nullptr;
        const float number = std::strtof(value, &end);
        *field = end == value ? 0.0f : number;
    }
    return *this;
}

RecordReader& RecordReader::string(const char* name, CCString** field)
{
    const char* value = text(name);
    if (value != nullptr) assign(field, value);
    return *this;
}

RecordReader& RecordReader::stringResource(const char* name, CCString** field)
{
    const char* key = text(name);
    // Stores the text found now, not the key, so a later change of the string table doesn't reach
    // the field.
    if (key != nullptr) assign(field, getStringResource(key));
    return *this;
}

RecordReader& RecordReader::effectType(const char* name, int32_t* field)
{
    const char* value = text(name);
    if (value != nullptr) *field = Effect::typeFromName(value);
    return *this;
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

void RecordReader::intList(const char* name, std::vector<int32_t>* field, int minimum)
{
    std::vector<std::string> texts;
    list(name, &texts, minimum);
    // Leaves the field's earlier list untouched when the attribute is missing or its length is
    // refused.
    if (!m_ok) return;
    field->clear();
    field->reserve(texts.size());
    for (const std::string& piece : texts) field->push_back(MIXml::parseInt(piece.c_str()));
}

float RecordReader::parseFloat(const char* text)
{
    if (text == nullptr) return 0;
    // strtof sets errno on a range error but doesn't clear it, so an old error would spoil a good
    // number.
    errno = 0;
    char* end = nullptr;
    const float number = std::strtof(text, &end);
    // No digits, a value out of range such as "1e99", and the words "inf" and "nan" all give 0.
    if (end == text || errno != 0 || !std::isfinite(number)) return 0;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    // Only white space may follow the number: "2.5 " gives 2.5 and "2.5x" gives 0.
    return *end == '\0' ? number : 0;
}

bool RecordReader::isBareFileName(const char* text)
{
    if (text == nullptr || *text == '\0') return false;
    // Refuses both kinds of slash, so a Windows-style path is caught on other platforms too.
    return std::strpbrk(text, "/\\") == nullptr && std::strstr(text, "..") == nullptr;
}

void RecordReader::assign(CCString** field, const char* text)
{
    // Copied before the old string is released, since the text may point into that string.
    auto* string = new CCString(text);
    if (*field != nullptr) (*field)->release();
    *field = string;
}

CCString* RecordReader::newText(const TiXmlElement* element, const char* name)
{
    const char* text = element->Attribute(name);
    // The caller owns the new string and must release it.
    return text != nullptr ? new CCString(text) : nullptr;
}

bool RecordReader::readText(const TiXmlElement* element, const char* name, CCString** field)
{
    const char* text = element->Attribute(name);
    // The field keeps its old text, and logging is left to the caller.
    if (text == nullptr) return false;
    assign(field, text);
    return true;
}

bool RecordReader::readResText(const TiXmlElement* element, const char* name, CCString** field)
{
    const char* key = element->Attribute(name);
    if (key == nullptr) return false;
    assign(field, getStringResource(key));
    return true;
}

bool RecordReader::queryFloatAttribute(const TiXmlElement* element, const char* name, float* value)
{
    const char* text = element->Attribute(name);
    if (text == nullptr) return false;
    *value = parseFloat(text);
    // True means that the attribute exists; a text that isn't a number still gives true, with the
    // value 0.
    return true;
}

int RecordReader::failed(const char* logText)
{
    CCLog("%s failed to init", logText);
    // Lets a load or an init log and leave in one statement, as 0 also converts to false.
    return 0;
}

CCArray* RecordReader::newArray()
{
    // Not autoreleased: the caller holds the one reference and has to release it.
    auto* array = new CCArray();
    array->init();
    return array;
}

void RecordReader::drop(CCObject** field)
{
    // The field is null after a drop, so a second drop, such as unload followed by the destructor,
    // does nothing.
    if (*field == nullptr) return;
    (*field)->release();
    *field = nullptr;
}

void RecordReader::readRewards(const TiXmlElement* parent, const char* elementName, CCArray* into)
{
    for (const TiXmlElement* child = firstChild(parent, elementName); child != nullptr;
         child = nextSibling(child, elementName)) {
        Reward* reward = Reward::createFromXml(child);
        // An element that gives no reward is passed over and doesn't fail the parent record.
        if (reward == nullptr) continue;
        into->addObject(reward);
        // Leaves the array as the owner of the reward.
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
