#include "data/DataRecords.h"

#include <string>

#include "data/Effect.h"
#include "framework/MIXml.h"

namespace DataRecords {

TiXmlElement* openRoot(const char* fileName, const char* logText, std::unique_ptr<TiXmlDocument>* document)
{
    *document = MIXml::readDocument(fileName);
    TiXmlElement* root = MIXml::root(document->get());
    if (root == nullptr) RecordReader::failed(logText);
    return root;
}

void readIntList(RecordReader& reader, const char* name, std::vector<int32_t>* field, int minimum)
{
    std::vector<std::string> pieces;
    reader.list(name, &pieces, minimum);
    if (!reader.ok()) return;
    field->clear();
    field->reserve(pieces.size());
    for (const std::string& piece : pieces) field->push_back(MIXml::parseInt(piece.c_str()));
}

void readEffectType(RecordReader& reader, const char* name, int32_t* field)
{
    const char* value = reader.text(name);
    if (value != nullptr) *field = Effect::typeFromName(value);
}

}  // namespace DataRecords
