/*
 * Boxes a colour value in a reference-counted object; the factory returns it autoreleased, so
 * whoever keeps it must retain it.
 */
#pragma once

#include "core/CCObject.h"
#include "core/math/ccTypes.h"

// A colour boxed for a dictionary.
class CCColor3bObject : public CCObject
{
public:
    explicit CCColor3bObject(ccColor3B s_value) : value(s_value) {}

    static CCColor3bObject* create(ccColor3B value)
    {
        auto* object = new CCColor3bObject(value);
        object->autorelease();
        return object;
    }

    ccColor3B value;
};
