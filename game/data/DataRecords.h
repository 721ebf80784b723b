#pragma once

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "data/RecordReader.h"

// The steps of the data caches in this folder that the record reader does not cover.
namespace DataRecords {

// The root of the data file, read into the document; null, logged as "<log text> failed to
// init", when the file is missing, empty or not XML.
TiXmlElement* openRoot(const char* fileName, const char* logText, std::unique_ptr<TiXmlDocument>* document);

// The load of a cache of one record kind: only a readable file replaces the array, which then
// holds the records up to the first that fails. 1 when all were read, else 0.
template <class Record>
int load(const char* fileName, const char* elementName, const char* logText, CCArray** records)
{
    std::unique_ptr<TiXmlDocument> document;
    const TiXmlElement* root = openRoot(fileName, logText, &document);
    if (root == nullptr) return 0;
    if (*records != nullptr) (*records)->release();
    *records = RecordReader::newArray();
    return RecordReader::readChildren<Record>(root, elementName, *records, logText) ? 1 : 0;
}

// A comma list of whole numbers (a piece that is no number reads as 0), of at least minimum
// pieces and at most the reader's longest list.
void readIntList(RecordReader& reader, const char* name, std::vector<int32_t>* field, int minimum = 1);
// An effect type name; an unknown one is logged and reads as -1.
void readEffectType(RecordReader& reader, const char* name, int32_t* field);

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
