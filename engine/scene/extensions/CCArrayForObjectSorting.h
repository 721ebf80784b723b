#pragma once

#include "core/CCArray.h"

class CCSortableObject;

// An array of sortable objects, held in ascending ID order by its own operations. The searches
// scan linearly.
class CCArrayForObjectSorting : public CCArray
{
public:
    CCArrayForObjectSorting() = default;

    // Inserts (retaining) where the object's ID belongs.
    void insertSortedObject(CCSortableObject* object);
    // Removes (releasing) the element with the object's ID, if there is one.
    void removeSortedObject(CCSortableObject* object);
    // The position of the first element whose ID is not below the object's; the count when
    // there is none, CC_INVALID_INDEX for null.
    unsigned int indexOfSortedObject(CCSortableObject* object);
    // The element with that ID, or null.
    CCSortableObject* objectWithObjectID(unsigned int objectID);
};
