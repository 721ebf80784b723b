/*
 * Reads one record's attributes into its fields, with a single failure flag shared by the calls.
 * The typed reads go through attribute, which gives null once the record has failed, so a caller
 * can chain reads without testing each and ask ok at the end. Fields filled before the failure
 * keep their new values, so a failed record should be dropped.
 */
#include "data/DataRecordReader.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/CCLog.h"
#include "core/CCString.h"
#include "data/Effect.h"
#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/MIXml.h"

namespace {

// The new string is built before the old one is released, so value may point into the old text.
// The field takes over the reference from new, hence no retain.
void replace(CCString** field, const char* value)
{
    auto* string = new CCString(value);
    if (*field != nullptr) (*field)->release();
    *field = string;
}

}  // namespace

DataRecordReader::DataRecordReader(const TiXmlElement* element, const char* logText)
    : m_element(element), m_logText(logText)
{
}

void DataRecordReader::fail(const char* reason)
{
    if (!m_ok) return;
    m_ok = false;
    if (reason != nullptr) CCLog("%s: %s", m_logText, reason);
    CCLog("%s failed to init", m_logText);
}

const char* DataRecordReader::attribute(const char* name)
{
    if (!m_ok) return nullptr;
    const char* value = m_element->Attribute(name);
    if (value == nullptr) fail(nullptr);
    return value;
}

void DataRecordReader::integer(const char* name, int32_t* field)
{
    // Only absence fails the record; the result of the query itself is not looked at.
    if (attribute(name) != nullptr) MIXml::queryIntAttribute(m_element, name, field);
}

void DataRecordReader::integer64(const char* name, int64_t* field)
{
    if (attribute(name) != nullptr) MIXml::queryInt64Attribute(m_element, name, field);
}

void DataRecordReader::real(const char* name, float* field)
{
    const char* value = attribute(name);
    if (value == nullptr) return;
    char* end = nullptr;
    // strtof leaves end at value when it converts nothing, as with "abc", which gives 0. Trailing
    // text is ignored, so "1.5x" reads as 1.5.
    const float number = std::strtof(value, &end);
    *field = end == value ? 0.0f : number;
}

void DataRecordReader::text(const char* name, CCString** field)
{
    const char* value = attribute(name);
    if (value != nullptr) replace(field, value);
}

void DataRecordReader::resourceText(const char* name, CCString** field)
{
    const char* key = attribute(name);
    if (key != nullptr) replace(field, getStringResource(key));
}

void DataRecordReader::effectType(const char* name, int32_t* field)
{
    const char* value = attribute(name);
    // An unknown name stores -1 and leaves the record valid, unlike a missing attribute.
    if (value != nullptr) *field = Effect::typeFromName(value);
}

void DataRecordReader::intList(const char* name, std::vector<int32_t>* field, size_t minimum)
{
    const char* value = attribute(name);
    if (value == nullptr) return;
    // Counted before anything is allocated for it.
    const size_t pieces = 1 + static_cast<size_t>(std::count(value, value + std::strlen(value), ','));
    // Pieces are commas plus one: "3,5,8" has two commas and counts as 3.
    if (pieces < minimum || pieces > kMaxListLength) {
        CCLog("bad list length of %s: %zu", name, pieces);
        fail(nullptr);
        return;
    }
    const std::vector<std::string> texts = splitString(value, ",");
    // Cleared only after the length check, so a rejected list leaves the field's earlier contents.
    field->clear();
    field->reserve(texts.size());
    for (const std::string& piece : texts) field->push_back(MIXml::parseInt(piece.c_str()));
}
