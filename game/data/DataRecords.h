#pragma once

#include <tinyxml.h>

#include <cstdint>

#include "core/CCArray.h"

// Helpers the data caches share for their records.

// The first record of the list whose getId() is the id, or null (also for no list).
template <typename Record>
Record* findRecordById(CCArray* records, int32_t id)
{
    if (records == nullptr) return nullptr;
    for (unsigned int i = 0; i < records->count(); ++i) {
        auto* record = static_cast<Record*>(records->objectAtIndex(i));
        if (record->getId() == id) return record;
    }
    return nullptr;
}

// Reads each child element of the name into a new record appended to the list, in order, and
// stops at the first record that fails (it is not kept); whether all were read.
template <typename Record>
bool readChildRecords(const TiXmlElement* parent, const char* name, CCArray* records)
{
    for (const TiXmlElement* child = parent->FirstChildElement(name); child != nullptr;
         child = child->NextSiblingElement(name)) {
        auto* record = new Record();
        const bool read = record->initWithXml(child);
        if (read) records->addObject(record);
        record->release();
        if (!read) return false;
    }
    return true;
}

// Holds the new object in the field (retained), letting the old one go.
template <typename T>
void assignRetained(T** field, T* value)
{
    if (*field == value) return;
    if (value != nullptr) value->retain();
    if (*field != nullptr) (*field)->release();
    *field = value;
}
