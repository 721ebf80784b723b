#pragma once

#include <tinyxml.h>

#include <cstdint>
#include <memory>

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "data/DataDocumentSource.h"
#include "data/RecordReader.h"

// The steps every data cache shares.
namespace DataRecords {

using Document = DataDocumentSource::Document;

// The root of the data file, read through the installed document source into the document; null, logged as "<log text> failed to
// init", when the file is missing, empty or not XML.
const TiXmlElement* openRoot(const char* fileName, const char* logText, Document* document);

// The load of a cache of one record kind: only a readable file replaces the array, which then
// holds the records up to the first that fails. 1 when all were read, else 0.
template <class Record>
int load(const char* fileName, const char* elementName, const char* logText, CCArray** records)
{
    Document document;
    const TiXmlElement* root = openRoot(fileName, logText, &document);
    if (root == nullptr) return 0;
    RecordReader::drop(records);
    *records = RecordReader::newArray();
    return RecordReader::readChildren<Record>(root, elementName, *records, logText) ? 1 : 0;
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
