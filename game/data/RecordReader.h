#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/CCArray.h"
#include "core/CCLog.h"

class CCString;
class TiXmlElement;

// Reads the attributes of one data-file record, all required, in order. The first missing one
// logs "<log text> failed to init" (nothing when the log text is null, for callers that log
// themselves) and fails the reader; the reads after it do nothing, and the fields read before
// keep their values. The reads return the reader so that they chain.
class RecordReader
{
public:
    // Longest comma list a data file may give; a longer one fails before anything is allocated.
    static constexpr int kMaxListLength = 10000;

    // How much of a float attribute's text must be the number.
    enum class FloatText
    {
        Whole,   // the whole text (blanks around it allowed), a finite number; else 0
        Leading  // a number at the start, whatever follows; 0 when there is none
    };

    RecordReader(const TiXmlElement* element, const char* logText) : m_element(element), m_logText(logText) {}

    bool ok() const { return m_ok; }
    // Logs the record's failure (once, after the reason when there is one) and fails the reader.
    bool fail(const char* reason = nullptr);

    // The attribute's text, or null (failing the reader) when it is absent.
    const char* text(const char* name);
    RecordReader& integer(const char* name, int32_t* field);
    RecordReader& integer64(const char* name, int64_t* field);
    RecordReader& real(const char* name, float* field, FloatText form = FloatText::Whole);
    // The text as a new string in place of the field's retained one.
    RecordReader& string(const char* name, CCString** field);
    // The string table's text of the key the attribute holds ("" for an unknown key).
    RecordReader& stringResource(const char* name, CCString** field);
    // An effect type name; an unknown one is logged and reads as -1.
    RecordReader& effectType(const char* name, int32_t* field);
    // The pieces of a comma list of at least minimum entries; fails when there are fewer or more
    // than kMaxListLength.
    void list(const char* name, std::vector<std::string>* pieces, int minimum = 1);
    // The same list as integers, a piece that is no number reading as 0.
    void intList(const char* name, std::vector<int32_t>* field, int minimum = 1);

    // A number of a data text; a text that is not one reads as 0.
    static float parseFloat(const char* text);
    // A file name without a folder part and without "..", so that it names a file of the search
    // paths' folders only.
    static bool isBareFileName(const char* text);
    // Replaces a retained string, releasing the old one.
    static void assign(CCString** field, const char* text);

    // Reads of one optional attribute, for records that check each on its own; each gives false
    // (the field untouched) only when the attribute is absent.
    // A new string with one reference holding the attribute's text, or null when it is absent.
    static CCString* newText(const TiXmlElement* element, const char* name);
    // Replaces *field (released) with a copy of the attribute's text.
    static bool readText(const TiXmlElement* element, const char* name, CCString** field);
    // Replaces *field (released) with the string table's text for the key the attribute names
    // ("" for an unknown key).
    static bool readResText(const TiXmlElement* element, const char* name, CCString** field);
    // A float attribute read as parseFloat does.
    static bool queryFloatAttribute(const TiXmlElement* element, const char* name, float* value);
    // Logs "<log text> failed to init" and gives 0, as a loader returns it.
    static int failed(const char* logText);
    // An empty array owned by the caller.
    static CCArray* newArray();
    // Releases *field and sets it to null.
    static void drop(CCObject** field);
    template <class T>
    static void drop(T** field)
    {
        CCObject* object = *field;
        drop(&object);
        *field = nullptr;
    }

    // Each child of the parent named elementName becomes a T read by its initWithXml. Adopt
    // takes the record before it is appended and says whether to keep it. The first record that
    // fails is released, the parent's log text is logged and false returned; the records
    // appended before it stay.
    // The element read by a new T's initWithXml and, if adopt keeps it, appended. A record that
    // fails is released and false returned, logged with the log text unless it is null.
    template <class T, class Adopt>
    static bool readChild(const TiXmlElement* element, CCArray* into, const char* logText, Adopt adopt);
    template <class T>
    static bool readChild(const TiXmlElement* element, CCArray* into, const char* logText = nullptr)
    {
        return readChild<T>(element, into, logText, [](T*) { return true; });
    }

    template <class T, class Adopt>
    static bool readChildren(const TiXmlElement* parent, const char* elementName, CCArray* into,
                             const char* parentLogText, Adopt adopt);
    template <class T>
    static bool readChildren(const TiXmlElement* parent, const char* elementName, CCArray* into,
                             const char* parentLogText)
    {
        return readChildren<T>(parent, elementName, into, parentLogText, [](T*) { return true; });
    }

    // The first record of the array whose getId is the id; null when none or no array.
    template <class T>
    static T* findById(CCArray* records, int32_t id)
    {
        if (records == nullptr) return nullptr;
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
        if (!readChild<T>(child, into, parentLogText, adopt)) return false;
    }
    return true;
}

template <class T, class Adopt>
bool RecordReader::readChild(const TiXmlElement* element, CCArray* into, const char* logText, Adopt adopt)
{
    T* record = new T();
    if (!record->initWithXml(element)) {
        record->release();
        if (logText != nullptr) failed(logText);
        return false;
    }
    if (adopt(record)) into->addObject(record);
    record->release();
    return true;
}
