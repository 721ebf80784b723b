/*
 * Holds one reference to each node it is given, skipping a null one, and drops these references
 * when destroyed.
 */
#include "framework/ui/MIRadioGroupItem.h"

#include "scene/CCNode.h"

MIRadioGroupItem::MIRadioGroupItem(CCNode* onNode, CCNode* offNode) : m_onNode(onNode), m_offNode(offNode)
{
    if (m_onNode != nullptr) m_onNode->retain();
    if (m_offNode != nullptr) m_offNode->retain();
}

MIRadioGroupItem::~MIRadioGroupItem()
{
    if (m_onNode != nullptr) m_onNode->release();
    if (m_offNode != nullptr) m_offNode->release();
}
