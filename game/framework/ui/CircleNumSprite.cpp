/*
 * Builds a badge from a circle image and a label: create sizes the node, initWithNumber adds both
 * children as fractions of that size, and setNumber sets text and visibility, at the start and on
 * each later change.
 */
#include "framework/ui/CircleNumSprite.h"

#include <cstdio>

#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"

CircleNumSprite::~CircleNumSprite()
{
    if (m_label != nullptr) m_label->release();
}

CircleNumSprite* CircleNumSprite::create(int count, const CCRect& relativeRect, CCNode* parent)
{
    auto* badge = new CircleNumSprite();
    badge->autorelease();
    const CCRect rect = relativeRectFromRect(relativeRect, parent);
    badge->setContentSize(rect.size);
    badge->setAnchorPoint(CCPoint(0.5f, 0.5f));
    badge->setPosition(rect.origin);
    parent->addChild(badge);
    // Must follow setContentSize, since the children are measured against this node.
    badge->initWithNumber(count);
    return badge;
}

bool CircleNumSprite::initWithNumber(int count)
{
    CCNode::init();
    MISprite::create("bg_red_circle.png", CCRect(0.5f, 0.5f, 1, 1), this, 1);
    m_label = MILabelTTF::create("", 0.5f, CCRect(0.5f, 0.5f, 1, 1), this, 1, 1, 1);
    m_label->retain();
    setNumber(count);
    return true;
}

void CircleNumSprite::setNumber(int count)
{
    // The text is still updated while hidden. 99 shows "99", 100 shows "N".
    setVisible(count > 0);
    char text[16];
    if (count < 100) {
        std::snprintf(text, sizeof text, "%d", count);
    } else {
        std::snprintf(text, sizeof text, "N");
    }
    m_label->setString(text);
}
