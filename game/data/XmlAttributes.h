#pragma once

#include <cstdint>

class CCString;
class TiXmlElement;

// Reads a record's required attributes in order and stops at the first one missing: every later
// read does nothing and ok() stays false. A number that does not parse or fit reads as 0.
class XmlAttributes
{
public:
    explicit XmlAttributes(const TiXmlElement* element) : m_element(element) {}

    bool ok() const { return m_ok; }
    // Fails the reader for a reason of the caller's.
    void fail() { m_ok = false; }

    XmlAttributes& integer(const char* name, int32_t* field);
    XmlAttributes& integer64(const char* name, int64_t* field);
    XmlAttributes& real(const char* name, float* field);
    // The text in a new string held by the field (the old one released).
    XmlAttributes& text(const char* name, CCString** field);
    // The string table's text of the key in the attribute.
    XmlAttributes& resource(const char* name, CCString** field);
    // The raw text, or null (and the reader failed) when it is missing.
    const char* raw(const char* name);

    // A finite float of the whole text (blanks around it allowed), else 0.
    static float parseFloat(const char* text);

private:
    const TiXmlElement* m_element;
    bool m_ok = true;
};
