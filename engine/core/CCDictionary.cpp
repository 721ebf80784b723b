/*
 * Implements the map on a uthash table whose entries are heap-allocated CCDictElement objects.
 * Insertions go through one template for both key kinds, and removals end in
 * removeObjectForElement, so the retain taken for a value is paired with one release. The first
 * setObject fixes the key kind, and until then lookups and removals return at once. uthash links
 * the entries in insertion order, which iteration and copying follow.
 */
#include "core/CCDictionary.h"

#include <type_traits>

#include "core/CCArray.h"
#include "core/CCDataVisitor.h"
#include "core/CCFileUtils.h"
#include "core/CCString.h"

CCDictionary::CCDictionary() = default;

CCDictionary::~CCDictionary()
{
    removeAllObjects();
}

CCDictionary* CCDictionary::create()
{
    auto* dictionary = new CCDictionary();
    dictionary->autorelease();
    return dictionary;
}

CCDictionary* CCDictionary::createWithContentsOfFileThreadSafe(const char* fileName)
{
    if (fileName == nullptr) return nullptr;
    return CCFileUtils::sharedFileUtils()->createCCDictionaryWithContentsOfFile(fileName);
}

CCDictionary* CCDictionary::createWithContentsOfFile(const char* fileName)
{
    CCDictionary* dictionary = createWithContentsOfFileThreadSafe(fileName);
    if (dictionary != nullptr) dictionary->autorelease();
    return dictionary;
}

unsigned int CCDictionary::count() const
{
    return HASH_COUNT(m_pElements);
}

CCDictElement* CCDictionary::findElement(std::string_view key) const
{
    CCDictElement* element = nullptr;
    // The match is on length and bytes, so the view needs no terminating zero and "ab" does not
    // find "abc".
    HASH_FIND(hh, m_pElements, key.data(), static_cast<unsigned>(key.size()), element);
    return element;
}

CCDictElement* CCDictionary::findElement(int key) const
{
    CCDictElement* element = nullptr;
    HASH_FIND_INT(m_pElements, &key, element);
    return element;
}

CCObject* CCDictionary::objectForKey(std::string_view key)
{
    if (m_eDictType == kCCDictUnknown) return nullptr;
    CCDictElement* element = findElement(key);
    return element != nullptr ? element->m_pObject : nullptr;
}

CCObject* CCDictionary::objectForKey(int key)
{
    if (m_eDictType == kCCDictUnknown) return nullptr;
    CCDictElement* element = findElement(key);
    return element != nullptr ? element->m_pObject : nullptr;
}

const CCString* CCDictionary::valueForKey(const std::string& key)
{
    // A missing key and a value of another class take the same path, since dynamic_cast gives null
    // for both.
    const auto* string = dynamic_cast<CCString*>(objectForKey(key));
    return string != nullptr ? string : CCString::create("");
}

template <typename Key>
void CCDictionary::setObjectForKey(CCObject* object, const Key& key)
{
    // A replacement is a removal and a new insertion: with keys a, b, c, a new value for b leaves
    // a, c, b. Setting the very object already stored returns early and keeps the order.
    CCDictElement* element = findElement(key);
    CCObject* old = nullptr;
    if (element != nullptr) {
        if (element->m_pObject == object) return;
        old = element->m_pObject;
        // Keep the old value alive until the new one is in: it may own the new one.
        old->retain();
        removeObjectForElement(element);
    }
    // The object must not be null; this reference is the one removeObjectForElement releases.
    object->retain();
    element = new CCDictElement(key, object);
    if constexpr (std::is_same_v<Key, int>) {
        HASH_ADD_INT(m_pElements, m_iKey, element);
    } else {
        // uthash keeps a pointer to the key bytes, not a copy, so it must point into the element's
        // own string, which lives as long as the entry.
        HASH_ADD_KEYPTR(hh, m_pElements, element->m_sKey.data(),
                        static_cast<unsigned>(element->m_sKey.size()), element);
    }
    if (old != nullptr) old->release();
}

void CCDictionary::setObject(CCObject* object, const std::string& key)
{
    if (m_eDictType == kCCDictUnknown) m_eDictType = kCCDictStr;
    setObjectForKey(object, key);
}

void CCDictionary::setObject(CCObject* object, int key)
{
    if (m_eDictType == kCCDictUnknown) m_eDictType = kCCDictInt;
    setObjectForKey(object, key);
}

void CCDictionary::removeObjectForKey(const std::string& key)
{
    if (m_eDictType == kCCDictUnknown) return;
    removeObjectForElement(findElement(key));
}

void CCDictionary::removeObjectForKey(int key)
{
    if (m_eDictType == kCCDictUnknown) return;
    removeObjectForElement(findElement(key));
}

void CCDictionary::removeObjectsForKeys(CCArray* keys)
{
    for (unsigned int i = 0; i < keys->count(); ++i) {
        // The cast is unchecked: the array may hold nothing but CCString objects.
        removeObjectForKey(static_cast<CCString*>(keys->objectAtIndex(i))->m_sString);
    }
}

void CCDictionary::removeObjectForElement(CCDictElement* element)
{
    // A failed lookup arrives here as null, which makes removing an absent key harmless.
    if (element == nullptr) return;
    HASH_DEL(m_pElements, element);
    CCObject* object = element->m_pObject;
    delete element;
    // Released last: this may destroy the object and run its code, and by then the table no longer
    // refers to it.
    object->release();
}

void CCDictionary::removeAllObjects()
{
    CCDictElement* element = nullptr;
    CCDictElement* next = nullptr;
    // HASH_ITER fetches the next element before the body runs, so the current one can be deleted.
    HASH_ITER(hh, m_pElements, element, next)
    {
        removeObjectForElement(element);
    }
}

CCObject* CCDictionary::copyWithZone(CCZone* /*zone*/)
{
    auto* dictionary = new CCDictionary();
    CCDictElement* element = nullptr;
    CCDictElement* next = nullptr;
    HASH_ITER(hh, m_pElements, element, next)
    {
        CCObject* copy = element->m_pObject->copy();
        // A value that cannot be copied fails the whole copy instead of storing a null.
        if (copy == nullptr) {
            // Also releases the copies stored so far.
            dictionary->release();
            return nullptr;
        }
        if (m_eDictType == kCCDictStr) {
            dictionary->setObject(copy, element->m_sKey);
        } else {
            dictionary->setObject(copy, element->m_iKey);
        }
        // setObject took its own reference, so the one from copy() is given back and the new
        // dictionary alone holds the value.
        copy->release();
    }
    return dictionary;
}

void CCDictionary::acceptVisitor(CCDataVisitor& visitor)
{
    visitor.visit(this);
}
