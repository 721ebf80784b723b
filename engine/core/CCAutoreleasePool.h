#pragma once

#include "core/CCObject.h"

class CCArray;

// Holds the references handed over by autorelease until the pool is drained.
class CCAutoreleasePool : public CCObject
{
public:
    CCAutoreleasePool();
    ~CCAutoreleasePool() override;

    // Takes over one reference of the object; an object added twice is listed twice.
    void addObject(CCObject* object);
    // Unlists the object without releasing it.
    void removeObject(CCObject* object);
    // Releases everything the pool holds.
    void clear();

private:
    CCArray* m_pManagedObjectArray;
};
