/*
 * Copies the bytes into a string first, because TinyXML parses null-terminated text as UTF-8.
 */
#include "service/BundleXml.h"

#include <string>

TiXmlElement* parseBundleXml(const WireBytes& bytes, TiXmlDocument& document)
{
    const std::string text(bytes.begin(), bytes.end());
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    return document.Error() ? nullptr : document.RootElement();
}
