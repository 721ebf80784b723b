/*
 * Gives the data caches helpers that read attributes into counted strings and floats and manage
 * the references. The reading functions touch the field only once the attribute is found, so a
 * false result leaves the old value in place.
 */
#include "data/DataXml.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "core/CCString.h"
#include "data/StringResCache.h"

namespace DataXml {

int failed(const char* logText)
{
    CCLog("%s failed to init", logText);
    return 0;
}

CCArray* newArray()
{
    // new followed by init leaves the one reference with the caller, where CCArray::create would
    // give an autoreleased array.
    auto* array = new CCArray();
    array->init();
    return array;
}

CCString* newText(const TiXmlElement* element, const char* name)
{
    const char* text = element->Attribute(name);
    return text != nullptr ? new CCString(text) : nullptr;
}

bool readText(const TiXmlElement* element, const char* name, CCString** field)
{
    CCString* text = newText(element, name);
    if (text == nullptr) return false;
    if (*field != nullptr) (*field)->release();
    *field = text;
    return true;
}

bool readResText(const TiXmlElement* element, const char* name, CCString** field)
{
    const char* key = element->Attribute(name);
    if (key == nullptr) return false;
    if (*field != nullptr) (*field)->release();
    *field = new CCString(getStringResource(key));
    return true;
}

bool queryFloatAttribute(const TiXmlElement* element, const char* name, float* value)
{
    const char* text = element->Attribute(name);
    if (text == nullptr) return false;
    // strtof sets errno on overflow but does not clear it otherwise, so an older error would turn
    // a good number into 0.
    errno = 0;
    char* end = nullptr;
    const float number = std::strtof(text, &end);
    while (end != nullptr && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
    // "2.5 " passes because trailing blanks are skipped, while "2.5x" stops at the x and reads as
    // 0. "1e50" overflows and is caught by errno, "inf" by isfinite.
    const bool whole = end != text && end != nullptr && *end == '\0';
    *value = whole && errno == 0 && std::isfinite(number) ? number : 0.0f;
    return true;
}

// A field already null is left alone, so dropping twice does nothing. The template version passes
// a local pointer and clears the typed field itself.
void drop(CCObject** field)
{
    if (*field == nullptr) return;
    (*field)->release();
    *field = nullptr;
}

}  // namespace DataXml
