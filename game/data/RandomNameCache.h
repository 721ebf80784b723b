#pragma once

#include "core/CCObject.h"
#include "framework/MICanLoad.h"

class CCArray;

// Given names and surnames ("random_name.xml") from which a new player's nickname is proposed.
class RandomNameCache : public CCObject, public MICanLoad
{
public:
    static RandomNameCache* sharedRandomNameCache();
    static void purgeSharedRandomNameCache();

    // 0, logged as "random_name failed to init", when the file is missing or not XML (the names
    // stay) or an entry lacks "text" (the entries before it stay).
    int load() override;
    void unload() override;
    // CCStrings in file order; empty from the start, null after unload.
    virtual CCArray* getNames() { return m_names; }
    virtual CCArray* getSurnames() { return m_surnames; }

    // A random given name and a random surname without a separator: given name first in English,
    // surname first in Chinese. An autoreleased string's characters; an empty list gives an
    // empty part.
    const char* getRandomNickname();

protected:
    RandomNameCache();
    ~RandomNameCache() override;

private:
    CCArray* m_names;
    CCArray* m_surnames;
};
