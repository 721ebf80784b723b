#pragma once

#include "core/CCArray.h"
#include "core/CCLog.h"

class TiXmlElement;

// The child records of a data-file element.
class RecordChildren
{
public:
    // Each child of the parent named elementName becomes a T read by its initWithXml. Adopt
    // takes the record before it is appended and says whether to keep it. The first record that
    // fails is released, "<parent's log text> failed to init" is logged and false returned; the
    // records appended before it stay.
    template <class T, class Adopt>
    static bool read(const TiXmlElement* parent, const char* elementName, CCArray* into,
                     const char* parentLogText, Adopt adopt);

    // The children named elementName made into rewards, in order; an element that gives none is
    // skipped (the reward factory has logged why).
    static void readRewards(const TiXmlElement* parent, const char* elementName, CCArray* into);

    // A file name without a folder part and without "..", so that it names a file of the search
    // paths' folders only.
    static bool isBareFileName(const char* text);

private:
    static const TiXmlElement* firstChild(const TiXmlElement* parent, const char* name);
    static const TiXmlElement* nextSibling(const TiXmlElement* element, const char* name);
};

template <class T, class Adopt>
bool RecordChildren::read(const TiXmlElement* parent, const char* elementName, CCArray* into,
                          const char* parentLogText, Adopt adopt)
{
    for (const TiXmlElement* child = firstChild(parent, elementName); child != nullptr;
         child = nextSibling(child, elementName)) {
        T* record = new T();
        if (!record->initWithXml(child)) {
            record->release();
            CCLog("%s failed to init", parentLogText);
            return false;
        }
        if (adopt(record)) into->addObject(record);
        record->release();
    }
    return true;
}
