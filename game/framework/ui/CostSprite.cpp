/*
 * Shows a property's icon, its balance, optionally against a required amount, and a plus button.
 * The shared source supplies icon, balance and purchase action by property id. create sizes the
 * node and init makes the children; every later change goes through updateByData, which reads the
 * balance afresh and lays the row out again.
 */
#include "framework/ui/CostSprite.h"

#include <utility>

#include "core/CCString.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MISprite.h"

namespace {

CostSprite::Source& source()
{
    static CostSprite::Source current;
    return current;
}

std::string amountText(int64_t value)
{
    return formatAmount(value)->getCString();
}

}  // namespace

void CostSprite::setSource(Source newSource)
{
    // init fetches the icon just once, so a source set later does not change the icon of existing
    // sprites.
    source() = std::move(newSource);
}

CostSprite::~CostSprite()
{
    if (m_icon != nullptr) m_icon->release();
    if (m_plusItem != nullptr) m_plusItem->release();
    if (m_label != nullptr) m_label->release();
}

CostSprite* CostSprite::create(int32_t propertyId, int64_t required, int32_t alignment, int32_t plusMode,
                               const CCRect& relativeRect, int32_t touchPriority, CCNode* parent)
{
    auto* sprite = new CostSprite();
    sprite->m_propertyId = propertyId;
    sprite->m_required = required;
    sprite->m_alignment = alignment;
    sprite->m_plusMode = plusMode;
    // Size and touch priority have to be in place before init, which uses both for the children.
    coverRelativeRect(sprite, relativeRect, parent);
    sprite->setTouchPriority(touchPriority);
    parent->addChild(sprite);
    sprite->init();
    sprite->autorelease();
    return sprite;
}

bool CostSprite::init()
{
    CCNode::init();
    const float g = imageWidthRatio("tag_gold.png", 1.0f, this);
    const float p = imageWidthRatio("tag_plus.png", 0.95f, this);
    const std::string icon = source().iconOf(m_propertyId);
    // The x of 0 is provisional, as updateByData positions the row. At 1.3 times the height, the
    // icon of a row 40 high is 52 high and sticks out by 6 above and below.
    m_icon = MISprite::create(icon.c_str(), CCRect(0, 0.5f, g * 1.3f, 1.3f), this, 1);
    m_icon->retain();
    m_plusItem = MIMenuItemImage::create("tag_plus.png", "tag_plus.png", CCRect(0, 0.5f, p, 0.95f), this, this,
                                         menu_selector(CostSprite::onPlusButton));
    m_plusItem->retain();
    addMenuWithItems(this, getTouchPriority(), m_plusItem, nullptr);
    updateByData();
    return true;
}

void CostSprite::setRequired(int64_t required)
{
    m_required = required;
    updateByData();
}

void CostSprite::setTextColor(const ccColor3B& color)
{
    // Replaces only the colour for a sufficient balance; a shortage keeps its own.
    m_normalColor = color;
    updateByData();
}

void CostSprite::updateBySecond()
{
    updateByData();
}

void CostSprite::updateByData()
{
    if (m_label == nullptr) {
        m_label = MILabelTTF::create("", 0.5f, CCRect(0, 0.5f, 0, 1), this, 1, 1, 1);
        m_label->retain();
    }
    const int64_t have = source().amountOf(m_propertyId);
    std::string text;
    // Without a positive requirement only the balance is shown, and it cannot count as short.
    if (m_required <= 0) {
        m_label->setColor(m_normalColor);
        text = amountText(have);
    } else {
        m_label->setColor(have < m_required ? m_shortColor : m_normalColor);
        if (m_propertyId >= kFirstBaseResource && m_propertyId <= kLastBaseResource) {
            text = amountText(have) + "/" + amountText(m_required);
        } else {
            text = std::to_string(have) + "/" + std::to_string(m_required);
        }
    }
    m_label->setString(text.c_str());

    // Mode 2 shows the plus at any balance, mode 1 on a shortage or a requirement of exactly 0,
    // other modes not at all.
    const bool plus = m_plusMode == 2 || (m_plusMode == 1 && (have < m_required || m_required == 0));
    m_plusItem->setVisible(plus);

    const float width = getContentSize().width;
    const float i = m_icon->boundingBox().size.width;
    const float t = m_label->getContentSize().width;
    const float b = m_plusItem->boundingBox().size.width;
    const float gap = 0.02f * width;
    // Measured after setString, since the label's width depends on its text. The plus counts even
    // when hidden, so the row does not jump when it appears. With width 200, icon 20, text 50 and
    // plus 20, the gap is 4 and the total 94: the icon's centre is at 10, 63 or 116 for left,
    // centre or right.
    const float total = i + t + gap + b;
    float iconX = i / 2;
    if (m_alignment == 1) iconX = width / 2 - total / 2 + i / 2;
    if (m_alignment == 2) iconX = width - total + i / 2;
    const float middle = getContentSize().height / 2;
    m_icon->setPosition(CCPoint(iconX, middle));
    const float labelX = iconX + i / 2 + t / 2;
    m_label->setPosition(CCPoint(labelX, middle));
    if (plus) m_plusItem->setPosition(CCPoint(labelX + t / 2 + gap + b / 2, middle));
}

void CostSprite::onPlusButton(CCObject*)
{
    source().openPurchase(m_propertyId);
}
