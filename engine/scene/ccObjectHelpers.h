#pragma once

#include "core/CCObject.h"

// The object a copy operation fills: the zone's when it names one, else a new object of the class.
template <class T>
T* ccCopyTarget(CCZone* zone)
{
    return (zone && zone->m_pCopyObject) ? static_cast<T*>(zone->m_pCopyObject) : new T();
}

// A copy owned by the current autorelease pool, for an initialiser that retains what it is given.
template <class T>
T* ccAutoreleasedCopy(T* object)
{
    CCObject* copy = object->copy();
    if (copy) copy->autorelease();
    return static_cast<T*>(copy);
}

// Constructs and autoreleases, for classes with nothing to initialise.
template <class T>
T* ccCreate()
{
    T* object = new T();
    object->autorelease();
    return object;
}

// Constructs, initialises and autoreleases; a failed initialisation destroys the object and gives
// null.
template <class T, class Init>
T* ccCreateWith(Init init)
{
    T* object = new T();
    if (!init(object)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

// Swaps a retained reference, retaining the new object before the old one goes so that storing
// the object already held is safe.
template <class T>
void ccRetainAssign(T*& slot, T* object)
{
    if (object) object->retain();
    if (slot) slot->release();
    slot = object;
}
