/*
 * Claims touches so that nothing behind the layer receives them, except those that fall on a node
 * of the list callers fill through getAllowedNodes.
 */
#include "framework/ui/MIBlockLayer.h"

#include "core/CCArray.h"
#include "core/CCTouch.h"

MIBlockLayer::MIBlockLayer() : m_allowedNodes(new CCArray())
{
    m_allowedNodes->init();
}

MIBlockLayer::~MIBlockLayer()
{
    m_allowedNodes->release();
}

MIBlockLayer* MIBlockLayer::create(bool dimmed)
{
    // Autorelease follows show, so a layer that could not be shown is still freed by the pool
    // while the caller gets null.
    auto* layer = new MIBlockLayer();
    layer->setDimmed(dimmed);
    const bool shown = layer->show(0);
    layer->autorelease();
    return shown ? layer : nullptr;
}

bool MIBlockLayer::ccTouchBegan(CCTouch* touch, CCEvent* /*event*/)
{
    if (m_allowedNodes->count() == 0 && m_passAll) {
        onAllowedNodeTouched(nullptr);
        return false;
    }
    for (unsigned int i = 0; i < m_allowedNodes->count(); ++i) {
        auto* node = static_cast<CCNode*>(m_allowedNodes->objectAtIndex(i));
        CCNode* parent = node->getParent();
        // A node without a parent has no space to convert the touch into, so it cannot be hit.
        if (parent == nullptr) continue;
        if (node->boundingBox().containsPoint(parent->convertToNodeSpace(touch->getLocation()))) {
            onAllowedNodeTouched(node);
            return false;
        }
    }
    return true;
}

void MIBlockLayer::onAllowedNodeTouched(CCNode* /*node*/) {}
