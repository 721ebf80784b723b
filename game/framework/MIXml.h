#pragma once

#include <cstdint>
#include <memory>

class TiXmlDocument;
class TiXmlElement;

// XML data files read through the search paths.
namespace MIXml {

// The parsed file, or null when it is missing or is not XML.
std::unique_ptr<TiXmlDocument> readDocument(const char* fileName);
// The root element, or null.
TiXmlElement* root(TiXmlDocument* document);
// A whole decimal int32 attribute; false when it is absent or not one.
bool intAttribute(const TiXmlElement* element, const char* name, int* value);

// Data-file reads: false only when the attribute is absent. A text that is not a whole decimal
// number, or does not fit the field, reads as 0.
bool queryIntAttribute(const TiXmlElement* element, const char* name, int* value);
bool queryInt64Attribute(const TiXmlElement* element, const char* name, int64_t* value);
// One number of a data text by the same rule (surrounding blanks allowed).
int parseInt(const char* text);
int64_t parseInt64(const char* text);

}  // namespace MIXml
