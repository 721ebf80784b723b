/*
 * Turns attributes of one element into typed fields through chained calls. Each read asks raw()
 * first, which clears the shared m_ok flag on a missing attribute, so a caller can chain all reads
 * and test ok() once at the end.
 */
#include "data/XmlAttributes.h"

#include <tinyxml.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "framework/MIXml.h"

namespace {

void replace(CCString** field, const char* text)
{
    // Made before the old string is released, so text may point into the old one.
    auto* string = new CCString(text);
    if (*field != nullptr) (*field)->release();
    *field = string;
}

}  // namespace

const char* XmlAttributes::raw(const char* name)
{
    if (!m_ok) return nullptr;
    const char* value = m_element->Attribute(name);
    if (value == nullptr) m_ok = false;
    return value;
}

XmlAttributes& XmlAttributes::integer(const char* name, int32_t* field)
{
    // Only presence decides ok(): the query's result is not looked at, so a malformed number does
    // not fail the reader.
    if (raw(name) != nullptr) MIXml::queryIntAttribute(m_element, name, field);
    return *this;
}

XmlAttributes& XmlAttributes::integer64(const char* name, int64_t* field)
{
    if (raw(name) != nullptr) MIXml::queryInt64Attribute(m_element, name, field);
    return *this;
}

XmlAttributes& XmlAttributes::real(const char* name, float* field)
{
    const char* value = raw(name);
    if (value != nullptr) *field = parseFloat(value);
    return *this;
}

XmlAttributes& XmlAttributes::text(const char* name, CCString** field)
{
    const char* value = raw(name);
    if (value != nullptr) replace(field, value);
    return *this;
}

XmlAttributes& XmlAttributes::resource(const char* name, CCString** field)
{
    const char* value = raw(name);
    if (value != nullptr) replace(field, getStringResource(value));
    return *this;
}

float XmlAttributes::parseFloat(const char* text)
{
    if (text == nullptr) return 0.0f;
    // strtof sets errno on a range error but does not clear it, so an earlier error would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const float number = std::strtof(text, &end);
    // strtof accepts "inf" and "nan", hence the finite check.
    if (end == text || errno != 0 || !std::isfinite(number)) return 0.0f;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    return *end == '\0' ? number : 0.0f;
}
