/*
 * Keeps row index and object ID in one field, so both agree.
 */
#include "scene/extensions/CCTableViewCell.h"

void CCTableViewCell::reset()
{
    m_uIdx = kNoIndex;
}

void CCTableViewCell::setObjectID(unsigned int objectID)
{
    m_uIdx = objectID;
}

unsigned int CCTableViewCell::getObjectID()
{
    return m_uIdx;
}
