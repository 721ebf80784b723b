/*
 * Keeps an array in ascending ID order by routing insertion, removal and lookup through one linear
 * search. That search returns a position even when the ID is absent, so removal and lookup compare
 * the ID found there before using it.
 */
#include "scene/extensions/CCArrayForObjectSorting.h"

#include "scene/extensions/CCSortedObject.h"

namespace {

CCSortableObject* sortableAt(CCArray* array, unsigned int index)
{
    return dynamic_cast<CCSortableObject*>(array->objectAtIndex(index));
}

unsigned int idAt(CCArray* array, unsigned int index)
{
    return sortableAt(array, index)->getObjectID();
}

}  // namespace

unsigned int CCArrayForObjectSorting::indexOfSortedObject(CCSortableObject* object)
{
    if (!object) return CC_INVALID_INDEX;
    const unsigned int key = object->getObjectID();
    unsigned int previous = 0;
    const unsigned int n = count();
    for (unsigned int i = 0; i < n; ++i) {
        const unsigned int id = idAt(this, i);
        // With IDs 2, 5, 9 a key of 6 gives index 2, and 12 gives the count, 3. An equal ID gives
        // its own position, so a duplicate is inserted ahead of it.
        if (id == key || (id > key && previous <= key)) return i;
        previous = id;
    }
    return n;
}

void CCArrayForObjectSorting::insertSortedObject(CCSortableObject* object)
{
    insertObject(dynamic_cast<CCObject*>(object), indexOfSortedObject(object));
}

void CCArrayForObjectSorting::removeSortedObject(CCSortableObject* object)
{
    if (count() == 0) return;
    const unsigned int index = indexOfSortedObject(object);
    // Matching is by ID, so the element removed need not be the object passed in.
    if (index < count() && idAt(this, index) == object->getObjectID()) removeObjectAtIndex(index);
}

CCSortableObject* CCArrayForObjectSorting::objectWithObjectID(unsigned int objectID)
{
    if (count() == 0) return nullptr;
    // A temporary object that only carries the ID into the search.
    auto* key = new CCSortedObject();
    key->setObjectID(objectID);
    const unsigned int index = indexOfSortedObject(key);
    key->release();
    if (index < count() && idAt(this, index) == objectID) return sortableAt(this, index);
    return nullptr;
}
