#pragma once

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

}  // namespace MIXml
