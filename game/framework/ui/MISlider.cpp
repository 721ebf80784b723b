/*
 * Turns a finger's x position into a value and shows that value as a thumb position and a fill
 * percentage. An accepted touch goes through touchX and valueForX into setValue, which clamps the
 * value, lays the parts out again and sends the event. The bars and the thumb exist only after
 * initWithImages, so layout and hit testing check for the thumb first. A reference to the drawing
 * touch is kept so that the slider can claim it again when it re-enters the stage.
 */
#include "framework/ui/MISlider.h"

#include <algorithm>

#include "core/CCDirector.h"
#include "core/CCLog.h"
#include "core/CCTouch.h"
#include "core/CCTouchDispatcher.h"
#include "framework/MIUtils.h"
#include "framework/ui/MIProgressTimerEx.h"
#include "framework/ui/MISprite.h"

MISlider::~MISlider()
{
    if (m_thumb != nullptr) m_thumb->release();
    if (m_background != nullptr) m_background->release();
    if (m_fill != nullptr) m_fill->release();
    holdTouch(nullptr);
}

MISlider* MISlider::create(const char* backgroundImage, const char* fillImage, const char* thumbImage,
                           const CCRect& relativeRect, int touchPriority, CCNode* parent)
{
    auto* slider = new MISlider();
    slider->init();
    slider->ignoreAnchorPointForPosition(false);
    // The size must be set before initWithImages, which lays out the bars and the thumb in
    // fractions of the slider's content size.
    coverRelativeRect(slider, relativeRect, parent);
    slider->m_touchPriority = touchPriority;
    parent->addChild(slider);
    slider->initWithImages(backgroundImage, fillImage, thumbImage);
    slider->autorelease();
    return slider;
}

bool MISlider::init()
{
    return CCControl::init();
}

bool MISlider::initWithImages(const char* backgroundImage, const char* fillImage, const char* thumbImage)
{
    setTouchEnabled(true);
    m_background = MIProgressTimerEx::create(backgroundImage, CCRect(0.5f, 0.5f, 1, 1), this, 1);
    m_background->retain();
    m_background->setPercentage(100);
    m_fill = MIProgressTimerEx::create(fillImage, CCRect(0.5f, 0.5f, 1, 1), this, 1);
    m_fill->retain();
    // The thumb is 1.5 slider heights tall and sits on the left edge until needsLayout moves it.
    const float t = imageWidthRatio(thumbImage, 1.5f, this);
    m_thumb = MISprite::create(thumbImage, CCRect(0, 0.5f, t, 1.5f), this, 1);
    m_thumb->retain();
    setMinimumValue(0);
    setMaximumValue(1);
    setValue(m_minimum);
    return true;
}

void MISlider::setMinimumValue(float value)
{
    m_minimum = value;
    m_minimumAllowed = value;
    if (value >= m_maximum) m_maximum = value + 1;
}

void MISlider::setMaximumValue(float value)
{
    m_maximum = value;
    m_maximumAllowed = value;
    if (value <= m_minimum) m_minimum = value - 1;
}

void MISlider::setValue(float value)
{
    m_value = std::max(m_minimum, std::min(value, m_maximum));
    needsLayout();
    sendActionsForControlEvents(CCControlEventValueChanged);
}

void MISlider::needsLayout()
{
    if (m_thumb == nullptr) return;
    const float range = m_maximum - m_minimum;
    // A range of one value shows it at the start, with nothing to divide by.
    const float f = range > 0 ? (m_value - m_minimum) / range : 0;
    m_thumb->setPositionX(f * getContentSize().width);
    m_fill->setPercentage(f * 100);
}

bool MISlider::isTouchInside(CCTouch* touch)
{
    if (getParent() == nullptr || m_thumb == nullptr) return false;
    const CCPoint point = getParent()->convertTouchToNodeSpace(touch);
    CCRect box = boundingBox();
    const float thumbWidth = m_thumb->getContentSize().width;
    // The thumb's centre reaches both ends of the bar, so half its content width is added on each
    // side. A slider 200 wide with a thumb of 40 takes touches from -20 to 220.
    box.origin.x -= thumbWidth / 2;
    box.size.width += thumbWidth;
    return box.containsPoint(point);
}

float MISlider::touchX(CCTouch* touch)
{
    const float x = convertTouchToNodeSpace(touch).x;
    return std::max(0.0f, std::min(x, getContentSize().width));
}

float MISlider::valueForX(float x)
{
    const float width = getContentSize().width;
    // With a range of 0 to 10 and a width of 200, x = 50 gives 2.5. The lowest allowed value is
    // applied last, so it wins if the two allowed limits cross.
    float value = m_minimum + (width > 0 ? x / width : 0) * (m_maximum - m_minimum);
    value = std::min(value, m_maximumAllowed);
    return std::max(value, m_minimumAllowed);
}

bool MISlider::isShownOnScreen()
{
    // A hidden ancestor leaves this node's own visible flag set, so the whole parent chain is
    // checked.
    for (CCNode* node = this; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

void MISlider::holdTouch(CCTouch* touch)
{
    // Retaining before releasing keeps the touch alive when the same one is passed again.
    if (touch != nullptr) touch->retain();
    if (m_heldTouch != nullptr) m_heldTouch->release();
    m_heldTouch = touch;
}

void MISlider::onEnter()
{
    CCControl::onEnter();
    if (m_heldTouch != nullptr && isTouchEnabled())
        CCDirector::sharedDirector()->getTouchDispatcher()->reclaimTouch(this, m_heldTouch);
}

bool MISlider::ccTouchBegan(CCTouch* touch, CCEvent*)
{
    if (!isTouchInside(touch) || !isEnabled() || !isShownOnScreen()) return false;
    holdTouch(touch);
    setSelected(true);
    setValue(valueForX(touchX(touch)));
    return true;
}

void MISlider::ccTouchMoved(CCTouch* touch, CCEvent*)
{
    setValue(valueForX(touchX(touch)));
}

void MISlider::ccTouchEnded(CCTouch*, CCEvent*)
{
    holdTouch(nullptr);
    // The thumb already stands at the current value, so this sends that value once more as the
    // final one of the drag.
    if (isSelected()) setValue(valueForX(m_thumb->getPositionX()));
    m_thumb->setColor(ccColor3B{255, 255, 255});
    setSelected(false);
}

void MISlider::ccTouchCancelled(CCTouch*, CCEvent*)
{
    holdTouch(nullptr);
}

void MISlider::registerWithTouchDispatcher()
{
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, true);
}

void MISlider::setEnabled(bool enabled)
{
    CCControl::setEnabled(enabled);
    if (m_thumb != nullptr) m_thumb->setOpacity(enabled ? 255 : 128);
}
