#pragma once

#include <tinyxml.h>

#include <cstring>

#include "core/CCArray.h"
#include "core/CCLog.h"

class CCString;

// What the data caches share in reading their files and records.
namespace DataXml {

// Logs "<text> failed to init" and gives 0, the failed result of loads and record readers.
int failed(const char* logText);
// A new empty array with one reference (the caller's).
CCArray* newArray();
// A new string with one reference holding the attribute's text, or null when it is absent.
CCString* newText(const TiXmlElement* element, const char* name);
// Replaces *field (released) with a copy of the attribute's text; false when it is absent.
bool readText(const TiXmlElement* element, const char* name, CCString** field);
// Replaces *field (released) with the string table's text for the key the attribute names (""
// for an unknown key); false when the attribute is absent.
bool readResText(const TiXmlElement* element, const char* name, CCString** field);
// A float attribute; false only when it is absent. A text that is not a finite number reads as 0.
bool queryFloatAttribute(const TiXmlElement* element, const char* name, float* value);
// Releases *field and sets it to null.
void drop(CCObject** field);

template <typename T>
void drop(T** field)
{
    CCObject* object = *field;
    drop(&object);
    *field = nullptr;
}

// Reads the element into a new Record whose initWithXml returns true on success and appends it
// to the array; a failure is released. Whether it was read.
template <typename Record>
bool appendRecord(const TiXmlElement* element, CCArray* into)
{
    auto* record = new Record();
    const bool read = record->initWithXml(element);
    if (read) into->addObject(record);
    record->release();
    return read;
}

// Appends every child element of the given name, in document order; a record that fails ends
// the walk with 0, logged with the log text. Other children are skipped.
template <typename Record>
int readRecords(const TiXmlElement* parent, const char* elementName, CCArray* into, const char* logText)
{
    for (const TiXmlElement* child = parent->FirstChildElement(elementName); child != nullptr;
         child = child->NextSiblingElement(elementName)) {
        if (!appendRecord<Record>(child, into)) return failed(logText);
    }
    return 1;
}

}  // namespace DataXml
