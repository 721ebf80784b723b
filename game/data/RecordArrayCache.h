#pragma once

#include <functional>

#include "core/CCObject.h"
#include "data/RecordReader.h"
#include "framework/MICanLoad.h"

class CCArray;
class TiXmlElement;

// A cache whose records are the children of one data file's root, kept in file order.
class RecordArrayCache : public CCObject, public MICanLoad
{
public:
    // Back to no records.
    void unload() override;

protected:
    RecordArrayCache();
    ~RecordArrayCache() override;

    // Never null.
    CCArray* records() const { return m_records; }

    // 0, logged as "<log text> failed to init", when the file is missing or not XML: the cache
    // keeps what it had. Otherwise what readRoot says of the root, 1 or 0.
    static int loadFile(const char* fileName, const char* logText,
                        const std::function<bool(const TiXmlElement*)>& readRoot);

    // Unloads, then reads the root's children named elementName as T records (see
    // RecordReader::read).
    template <class T, class Adopt>
    int loadRecords(const char* fileName, const char* elementName, const char* logText, Adopt adopt)
    {
        return loadFile(fileName, logText, [&](const TiXmlElement* root) {
            unload();
            return RecordReader::readChildren<T>(root, elementName, m_records, logText, adopt);
        });
    }
    template <class T>
    int loadRecords(const char* fileName, const char* elementName, const char* logText)
    {
        return loadRecords<T>(fileName, elementName, logText, [](T*) { return true; });
    }

private:
    CCArray* m_records;
};
