#pragma once

// An object that a CCArrayForObjectSorting keeps in order of its ID.
class CCSortableObject
{
public:
    virtual ~CCSortableObject() = default;
    virtual void setObjectID(unsigned int objectID) = 0;
    virtual unsigned int getObjectID() = 0;
};
