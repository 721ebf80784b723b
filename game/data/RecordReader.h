#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/CCArray.h"
#include "core/CCLog.h"

class CCString;
class TiXmlElement;

// Reads the attributes of one data-file record, all required, in order. The first missing one
// logs "<log text> failed to init" and fails the reader; the reads after it do nothing, and the
// fields read before keep their values.
class RecordReader
{
public:
    // Longest comma list a data file may give; a longer one fails before anything is allocated.
    static constexpr int kMaxListLength = 10000;

    RecordReader(const TiXmlElement* element, const char* logText) : m_element(element), m_logText(logText) {}

    bool ok() const { return m_ok; }
    // Logs the record's failure (once) and fails the reader.
    bool fail();

    // The attribute's text, or null (failing the reader) when it is absent.
    const char* text(const char* name);
    void integer(const char* name, int32_t* field);
    void integer64(const char* name, int64_t* field);
    void real(const char* name, float* field);
    // The text as a new string in place of the field's retained one.
    void string(const char* name, CCString** field);
    // The string table's text of the key the attribute holds ("" for an unknown key).
    void stringResource(const char* name, CCString** field);
    // The pieces of a comma list of at least minimum entries; fails when there are fewer or more
    // than kMaxListLength.
    void list(const char* name, std::vector<std::string>* pieces, int minimum = 1);

    // A number of a data text; a text that is not one reads as 0.
    static float parseFloat(const char* text);
    // A file name without a folder part and without "..", so that it names a file of the search
    // paths' folders only.
    static bool isBareFileName(const char* text);
    // Replaces a retained string, releasing the old one.
    static void assign(CCString** field, const char* text);
    // Logs "<log text> failed to init" and gives 0, as a loader returns it.
    static int failed(const char* logText);
    // An empty array owned by the caller.
    static CCArray* newArray();

    // Each child of the parent named elementName becomes a T read by its initWithXml. Adopt
    // takes the record before it is appended and says whether to keep it. The first record that
    // fails is released, the parent's log text is logged and false returned; the records
    // appended before it stay.
    template <class T, class Adopt>
    static bool readChildren(const TiXmlElement* parent, const char* elementName, CCArray* into,
                             const char* parentLogText, Adopt adopt);
    template <class T>
    static bool readChildren(const TiXmlElement* parent, const char* elementName, CCArray* into,
                             const char* parentLogText)
    {
        return readChildren<T>(parent, elementName, into, parentLogText, [](T*) { return true; });
    }

    // The first record of the array whose getId is the id, or null.
    template <class T>
    static T* findById(CCArray* records, int32_t id)
    {
        for (unsigned int i = 0; i < records->count(); ++i) {
            auto* record = static_cast<T*>(records->objectAtIndex(i));
            if (record->getId() == id) return record;
        }
        return nullptr;
    }

    // The children named elementName made into rewards, in order; an element that gives none is
    // skipped (the reward factory has logged why).
    static void readRewards(const TiXmlElement* parent, const char* elementName, CCArray* into);

private:
    static const TiXmlElement* firstChild(const TiXmlElement* parent, const char* name);
    static const TiXmlElement* nextSibling(const TiXmlElement* element, const char* name);

    const TiXmlElement* m_element;
    const char* m_logText;
    bool m_ok = true;
};

template <class T, class Adopt>
bool RecordReader::readChildren(const TiXmlElement* parent, const char* elementName, CCArray* into,
                                const char* parentLogText, Adopt adopt)
{
    for (const TiXmlElement* child = firstChild(parent, elementName); child != nullptr;
         child = nextSibling(child, elementName)) {
        T* record = new T();
        if (!record->initWithXml(child)) {
            record->release();
            failed(parentLogText);
            return false;
        }
        if (adopt(record)) into->addObject(record);
        record->release();
    }
    return true;
}
