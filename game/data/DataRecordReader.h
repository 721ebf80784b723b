#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CCString;
class TiXmlElement;

// Reads the attributes of one data-file record in order. The first missing or unusable attribute
// logs "<log text> failed to init" once and fails the record; later reads then change nothing.
class DataRecordReader
{
public:
    // Longest comma list a record may hold; a longer one fails before anything is allocated.
    static constexpr size_t kMaxListLength = 10000;

    DataRecordReader(const TiXmlElement* element, const char* logText);

    bool ok() const { return m_ok; }
    // Fails the record (logged with the reason, then the usual line).
    void fail(const char* reason);

    // The attribute's text, or null (failing the record) when it is absent.
    const char* attribute(const char* name);
    void integer(const char* name, int32_t* field);
    void integer64(const char* name, int64_t* field);
    // A text that is no number reads as 0.
    void real(const char* name, float* field);
    // A new text retained by the field, which releases what it held.
    void text(const char* name, CCString** field);
    // The string table's text of the key the attribute holds ("" when the key is unknown).
    void resourceText(const char* name, CCString** field);
    // An effect type name; an unknown one is logged and reads as -1.
    void effectType(const char* name, int32_t* field);
    // Comma-separated integers, a piece that is no number reading as 0; the number of pieces must
    // lie within minimum..kMaxListLength.
    void intList(const char* name, std::vector<int32_t>* field, size_t minimum = 1);

private:
    const TiXmlElement* m_element;
    const char* m_logText;
    bool m_ok = true;
};
