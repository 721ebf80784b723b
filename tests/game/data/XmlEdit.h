#pragma once

#include <string>

// Edits of a data file's text for the tests' variants. "anchor" is a piece of text before the
// attribute (such as the element's id="3"); the attribute edited is the first of the name after it.
namespace XmlEdit {

// The attribute's value replaced; the text unchanged when the attribute is not found.
inline std::string setAttribute(std::string xml, const std::string& anchor, const std::string& name,
                                const std::string& value)
{
    const size_t from = xml.find(anchor);
    if (from == std::string::npos) return xml;
    const size_t at = xml.find(" " + name + "=\"", from);
    if (at == std::string::npos) return xml;
    const size_t start = at + name.size() + 3;
    xml.replace(start, xml.find('"', start) - start, value);
    return xml;
}

// The attribute left out.
inline std::string dropAttribute(std::string xml, const std::string& anchor, const std::string& name)
{
    const size_t from = xml.find(anchor);
    if (from == std::string::npos) return xml;
    const size_t at = xml.find(" " + name + "=\"", from);
    if (at == std::string::npos) return xml;
    xml.erase(at, xml.find('"', at + name.size() + 3) + 1 - at);
    return xml;
}

// The text put in place of the first occurrence of a piece.
inline std::string replaceFirst(std::string xml, const std::string& piece, const std::string& text)
{
    const size_t at = xml.find(piece);
    if (at != std::string::npos) xml.replace(at, piece.size(), text);
    return xml;
}

}  // namespace XmlEdit
