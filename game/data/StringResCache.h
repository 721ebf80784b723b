#pragma once

#include "core/CCObject.h"
#include "framework/MICanLoad.h"

class CCArray;
class CCDictionary;

// The display texts by key ("stringsRes.xml"), the one source of visible text, and the loading
// tips. Texts may hold printf conversions: fill them only through safeFormat.
class StringResCache : public CCObject, public MICanLoad
{
public:
    static constexpr const char* kFile = "stringsRes.xml";

    static StringResCache* sharedStringResCache();
    // Releases the shared instance (tests and teardown).
    static void purgeSharedStringResCache();

    // 0, logged as "StringRes failed to init", when the file is missing, empty or not XML; the
    // texts loaded before stay.
    int load() override;
    void unload() override;
    // Null before the first successful load.
    virtual CCDictionary* getDictionary() { return m_dictionary; }
    virtual CCArray* getTips() { return m_tips; }

protected:
    StringResCache() = default;
    ~StringResCache() override;

private:
    CCDictionary* m_dictionary = nullptr;
    CCArray* m_tips = nullptr;
};

// The text of the key, or "" (never null) when it is absent or nothing is loaded. The characters
// stay valid until the next load or unload of the table.
const char* getString(const char* key);
// The same, for the data caches resolving their "_res_id" attributes.
const char* getStringResource(const char* key);
// One tip chosen at random, or "".
const char* getRandomTip();
