#pragma once

#include <tinyxml.h>

#include "core/CCArray.h"
#include "core/CCLog.h"

// The record walk shared by the data caches: every child of the root named elementName becomes a
// new Record read by its initWithXml and is appended to records. At the first record that fails,
// logs "<logText> failed to init" and returns false, keeping the records appended before it.
template <class Record>
bool loadRecords(const TiXmlElement* root, const char* elementName, CCArray* records, const char* logText)
{
    for (const TiXmlElement* element = root->FirstChildElement(elementName); element != nullptr;
         element = element->NextSiblingElement(elementName)) {
        auto* record = new Record();
        const bool ok = record->initWithXml(element);
        if (ok) records->addObject(record);
        record->release();
        if (!ok) {
            CCLog("%s failed to init", logText);
            return false;
        }
    }
    return true;
}
