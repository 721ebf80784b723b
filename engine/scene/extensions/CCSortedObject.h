#pragma once

#include "core/CCObject.h"
#include "scene/extensions/CCSortableObject.h"

// An ID and nothing else: the key a sorted array is searched with.
class CCSortedObject : public CCObject, public CCSortableObject
{
public:
    CCSortedObject() = default;
    void setObjectID(unsigned int objectID) override { m_uObjectID = objectID; }
    unsigned int getObjectID() override { return m_uObjectID; }

private:
    unsigned int m_uObjectID = 0;
};
