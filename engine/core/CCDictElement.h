#pragma once

#include <uthash.h>

#include <string>

class CCObject;

// One entry of a CCDictionary: a string or integer key and the retained value. The whole
// string key is kept, however long, so that every key can be found again.
class CCDictElement
{
public:
    CCDictElement(const std::string& key, CCObject* object);
    CCDictElement(int key, CCObject* object);

    // Empty for an integer key.
    const char* getStrKey() const { return m_sKey.c_str(); }
    // 0 for a string key.
    int getIntKey() const { return m_iKey; }
    CCObject* getObject() const { return m_pObject; }

private:
    std::string m_sKey;
    int m_iKey = 0;
    CCObject* m_pObject;

public:
    UT_hash_handle hh;

    friend class CCDictionary;
};
