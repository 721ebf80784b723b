/*
 * Stores key and object pointer; the dictionary does the retaining itself.
 */
#include "core/CCDictElement.h"

CCDictElement::CCDictElement(const std::string& key, CCObject* object) : m_sKey(key), m_pObject(object), hh()
{
}

CCDictElement::CCDictElement(int key, CCObject* object) : m_iKey(key), m_pObject(object), hh() {}
