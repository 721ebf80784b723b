#pragma once

#include <string>
#include <string_view>

#include "core/CCDictElement.h"
#include "core/CCObject.h"

class CCArray;
class CCString;

// Walks the elements of a dictionary in insertion order; the body may remove the current element.
#define CCDICT_FOREACH(__dict__, __el__)             \
    CCDictElement* pTmp##__dict__##__el__ = nullptr; \
    if (__dict__) HASH_ITER(hh, (__dict__)->m_pElements, __el__, pTmp##__dict__##__el__)

// Map from string or integer keys to retained objects, iterated in insertion order. The key kind
// is fixed by the first insertion.
class CCDictionary : public CCObject
{
public:
    enum CCDictType
    {
        kCCDictUnknown = 0,
        kCCDictStr,
        kCCDictInt
    };

    CCDictionary();
    ~CCDictionary() override;

    static CCDictionary* create();
    // A property-list file read as a dictionary; null when it cannot be read as one.
    static CCDictionary* createWithContentsOfFile(const char* fileName);
    // The same without the autorelease pool: the caller owns the one reference.
    static CCDictionary* createWithContentsOfFileThreadSafe(const char* fileName);

    unsigned int count() const;
    // Null when absent.
    CCObject* objectForKey(std::string_view key);
    CCObject* objectForKey(int key);
    // The value when it is a CCString, otherwise a new empty string; never null.
    const CCString* valueForKey(const std::string& key);

    // Inserts or replaces; a replaced key moves to the end of the iteration order.
    void setObject(CCObject* object, const std::string& key);
    void setObject(CCObject* object, int key);
    void removeObjectForKey(const std::string& key);
    void removeObjectForKey(int key);
    // Removes each key of an array of CCString.
    void removeObjectsForKeys(CCArray* keys);
    void removeObjectForElement(CCDictElement* element);
    // The key kind stays as it was.
    void removeAllObjects();

    // A deep copy; null when a value cannot be copied.
    CCObject* copyWithZone(CCZone* zone) override;
    void acceptVisitor(CCDataVisitor& visitor) override;

    // Head of the hash table, null while empty.
    CCDictElement* m_pElements = nullptr;
    CCDictType m_eDictType = kCCDictUnknown;

private:
    CCDictElement* findElement(std::string_view key) const;
    CCDictElement* findElement(int key) const;
    template <typename Key>
    void setObjectForKey(CCObject* object, const Key& key);
};
