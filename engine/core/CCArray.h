#pragma once

#include "core/CCObject.h"
#include "core/ccCArray.h"

// Ordered, index-based container; retains what it holds. Indices are not range-checked.
class CCArray : public CCObject
{
public:
    // An empty array of capacity 1.
    CCArray();
    ~CCArray() override;

    static CCArray* create();
    // The null-terminated list of objects, in order; null when the first object is null.
    static CCArray* create(CCObject* object, ...) __attribute__((sentinel));
    static CCArray* createWithCapacity(unsigned int capacity);
    // A deep copy of the other array; null when an element cannot be copied.
    static CCArray* createWithArray(CCArray* otherArray);

    bool init();
    bool initWithCapacity(unsigned int capacity);

    unsigned int count() const;
    CCObject* objectAtIndex(unsigned int index);
    // Null when empty.
    CCObject* lastObject();
    // CC_INVALID_INDEX when absent.
    unsigned int indexOfObject(CCObject* object) const;
    bool containsObject(CCObject* object) const;
    // Null when empty.
    CCObject* randomObject();

    void addObject(CCObject* object);
    void addObjectsFromArray(CCArray* otherArray);
    void insertObject(CCObject* object, unsigned int index);

    // Removes the first occurrence.
    void removeObject(CCObject* object, bool releaseObj = true);
    void removeObjectAtIndex(unsigned int index, bool releaseObj = true);
    // Removes the first occurrence of each object of the other array.
    void removeObjectsInArray(CCArray* otherArray);
    // Releases last to first; the capacity stays.
    void removeAllObjects();
    void replaceObjectAtIndex(unsigned int index, CCObject* object);

    // A deep copy; null when an element cannot be copied.
    CCObject* copyWithZone(CCZone* zone) override;
    void acceptVisitor(CCDataVisitor& visitor) override;

    ccArray* data;
};
