#pragma once

#include <tinyxml.h>

#include <cstdint>
#include <memory>

#include "core/CCArray.h"
#include "core/CCLog.h"

// The steps every data cache shares.
namespace DataRecords {

// A new empty array owned by the caller.
CCArray* newArray();
// Releases the array and clears the field.
void releaseArray(CCArray** array);
// The root of the data file, read into the document; null, logged as "<log text> failed to
// init", when the file is missing, empty or not XML.
TiXmlElement* openRoot(const char* fileName, const char* logText, std::unique_ptr<TiXmlDocument>* document);

// Builds a record of the element into the array. A record that fails is released and logged a
// second time with the cache's log text; false then.
template <class Record>
bool add(const TiXmlElement* element, CCArray* records, const char* logText)
{
    auto* record = new Record();
    const bool ok = record->initWithXml(element);
    if (ok) records->addObject(record);
    record->release();
    if (!ok) CCLog("%s failed to init", logText);
    return ok;
}

// The root's children of the name as records, up to the first that fails; false then.
template <class Record>
bool addAll(const TiXmlElement* root, const char* elementName, CCArray* records, const char* logText)
{
    for (const TiXmlElement* element = root->FirstChildElement(elementName); element != nullptr;
         element = element->NextSiblingElement(elementName)) {
        if (!add<Record>(element, records, logText)) return false;
    }
    return true;
}

// The load of a cache of one record kind: only a readable file replaces the array, which then
// holds the records up to the first that fails. 1 when all were read, else 0.
template <class Record>
int load(const char* fileName, const char* elementName, const char* logText, CCArray** records)
{
    std::unique_ptr<TiXmlDocument> document;
    const TiXmlElement* root = openRoot(fileName, logText, &document);
    if (root == nullptr) return 0;
    releaseArray(records);
    *records = newArray();
    return addAll<Record>(root, elementName, *records, logText) ? 1 : 0;
}

// The first record in the array whose getId is the id; null when none or no array.
template <class Record>
Record* find(CCArray* records, int32_t id)
{
    if (records == nullptr) return nullptr;
    for (unsigned int i = 0; i < records->count(); ++i) {
        auto* record = static_cast<Record*>(records->objectAtIndex(i));
        if (record->getId() == id) return record;
    }
    return nullptr;
}

// Replaces a retained reference.
template <class T>
void assign(T** field, T* value)
{
    if (*field == value) return;
    if (value != nullptr) value->retain();
    if (*field != nullptr) (*field)->release();
    *field = value;
}

}  // namespace DataRecords
