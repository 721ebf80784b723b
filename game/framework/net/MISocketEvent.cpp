/*
 * Keeps one reference to the carried object until it is replaced or the event dies.
 */
#include "framework/net/MISocketEvent.h"

MISocketEvent::MISocketEvent(int32_t type, CCObject* object) : m_type(type), m_object(object)
{
    if (m_object != nullptr) m_object->retain();
}

MISocketEvent::~MISocketEvent()
{
    if (m_object != nullptr) m_object->release();
}

void MISocketEvent::setObject(CCObject* object)
{
    // Retained before the old one is released, so setting the object already held cannot free it.
    if (object != nullptr) object->retain();
    if (m_object != nullptr) m_object->release();
    m_object = object;
}
