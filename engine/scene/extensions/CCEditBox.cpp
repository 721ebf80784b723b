/*
 * Joins a control button, which carries the background, with a platform text field that edits the
 * text. Setters keep the value in the box and forward it only while a field exists; init creates
 * the field but passes it nothing stored earlier, so setters belong after init. Position, anchor,
 * size, visibility and visiting go to the button first and then to the field, which keeps the two
 * together. A keyboard about to cover the box is turned into a distance that the field is told to
 * move by.
 */
#include "scene/extensions/CCEditBox.h"

#include "core/math/CCAffineTransform.h"
#include "scene/extensions/CCEditBoxDelegate.h"
#include "scene/extensions/CCScale9Sprite.h"

namespace {
// The box is kept this far above the keyboard.
constexpr float kKeyboardMargin = 4.0f;
}  // namespace

CCEditBox::CCEditBox() = default;

CCEditBox::~CCEditBox()
{
    // Keyboard notifications still reach this box until the text-input part is gone: they must
    // find no field.
    CCEditBoxImpl* impl = m_pEditBoxImpl;
    m_pEditBoxImpl = nullptr;
    delete impl;
}

CCEditBox* CCEditBox::create(const CCSize& size, CCScale9Sprite* backgroundSprite)
{
    // The new box starts with one reference. A failed init drops it here; otherwise the
    // autorelease pool drops it later, so a caller that keeps the box must retain it or add it to
    // a parent.
    auto* box = new CCEditBox();
    if (!box->initWithSizeAndBackgroundSprite(size, backgroundSprite)) {
        box->release();
        return nullptr;
    }
    box->autorelease();
    return box;
}

bool CCEditBox::initWithSizeAndBackgroundSprite(const CCSize& size, CCScale9Sprite* backgroundSprite)
{
    if (!CCControlButton::initWithBackgroundSprite(backgroundSprite)) return false;
    // A second init replaces the field. On the first one the pointer is null and the delete does
    // nothing.
    delete m_pEditBoxImpl;
    // The field has to exist before the calls below, because setPosition and the other overrides
    // skip a missing field.
    m_pEditBoxImpl = createSystemEditBox(this);
    m_pEditBoxImpl->initWithSize(size);
    setZoomOnTouchDown(false);
    setPreferredSize(size);
    setPosition(CCPoint(0, 0));
    addTargetWithActionForControlEvent(this, cccontrol_selector(CCEditBox::touchDownAction),
                                       CCControlEventTouchUpInside);
    return true;
}

void CCEditBox::touchDownAction(CCObject* /*sender*/, CCControlEvent /*controlEvent*/)
{
    if (m_pEditBoxImpl) m_pEditBoxImpl->openKeyboard();
}

void CCEditBox::setDelegate(CCEditBoxDelegate* delegate)
{
    m_pDelegate = delegate;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setDelegate(delegate);
}

void CCEditBox::setText(const char* text)
{
    if (!text) return;
    m_strText = text;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setText(text);
}

const char* CCEditBox::getText()
{
    if (m_pEditBoxImpl) {
        // Asks the field and not m_strText, which holds only what setText last stored and misses
        // what the user typed. A null answer falls through to the empty string.
        if (const char* text = m_pEditBoxImpl->getText()) return text;
    }
    return "";
}

void CCEditBox::setFontName(const char* fontName)
{
    m_strFontName = fontName;
    if (m_pEditBoxImpl && m_nFontSize != -1) m_pEditBoxImpl->setFont(m_strFontName.c_str(), m_nFontSize);
}

void CCEditBox::setFontColor(const ccColor3B& color)
{
    m_colText = color;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setFontColor(color);
}

void CCEditBox::setPlaceHolder(const char* text)
{
    if (!text) return;
    m_strPlaceHolder = text;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setPlaceHolder(text);
}

void CCEditBox::setPlaceholderFontColor(const ccColor3B& color)
{
    m_colPlaceHolder = color;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setPlaceholderFontColor(color);
}

void CCEditBox::setInputMode(EditBoxInputMode inputMode)
{
    m_eEditBoxInputMode = inputMode;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setInputMode(inputMode);
}

void CCEditBox::setInputFlag(EditBoxInputFlag inputFlag)
{
    m_eEditBoxInputFlag = inputFlag;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setInputFlag(inputFlag);
}

void CCEditBox::setMaxLength(int maxLength)
{
    m_nMaxLength = maxLength;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setMaxLength(maxLength);
}

int CCEditBox::getMaxLength()
{
    // Answers from the box's own copy without asking the field; it is 0 until a length is set.
    return m_nMaxLength;
}

// Forwarded node operations.

void CCEditBox::setPosition(const CCPoint& position)
{
    CCControlButton::setPosition(position);
    if (m_pEditBoxImpl) m_pEditBoxImpl->setPosition(position);
}

void CCEditBox::setAnchorPoint(const CCPoint& anchorPoint)
{
    CCControlButton::setAnchorPoint(anchorPoint);
    if (m_pEditBoxImpl) m_pEditBoxImpl->setAnchorPoint(anchorPoint);
}

void CCEditBox::setContentSize(const CCSize& size)
{
    CCControlButton::setContentSize(size);
    if (m_pEditBoxImpl) m_pEditBoxImpl->setContentSize(size);
}

void CCEditBox::setVisible(bool visible)
{
    CCControlButton::setVisible(visible);
    if (m_pEditBoxImpl) m_pEditBoxImpl->setVisible(visible);
}

void CCEditBox::visit()
{
    CCControlButton::visit();
    if (m_pEditBoxImpl) m_pEditBoxImpl->visit();
}

void CCEditBox::onEnter()
{
    CCControlButton::onEnter();
    if (m_pEditBoxImpl) m_pEditBoxImpl->onEnter();
}

void CCEditBox::onExit()
{
    CCControlButton::onExit();
    // The field itself stays alive, so the box can enter a scene again; only the destructor or
    // another init deletes it.
    if (m_pEditBoxImpl) m_pEditBoxImpl->closeKeyboard();
}

// Keyboard.

void CCEditBox::keyboardWillShow(CCKeyboardNotificationInfo& info)
{
    // The node's own rectangle is mapped to world coordinates, where it is compared with the
    // keyboard's final rectangle.
    CCRect tracked = CCRectApplyAffineTransform(CCRect(0, 0, getContentSize().width, getContentSize().height),
                                                nodeToWorldTransform());
    tracked.origin.y -= kKeyboardMargin;
    if (!tracked.intersectsRect(info.end)) return;
    // With the box's bottom edge at 100, the lowered edge is 96; a keyboard reaching up to 300
    // gives 204, and moving by that puts the box's edge at 304, the margin above the keyboard.
    m_fAdjustHeight = info.end.getMaxY() - tracked.getMinY();
    if (m_pEditBoxImpl) m_pEditBoxImpl->doAnimationWhenKeyboardMove(info.duration, m_fAdjustHeight);
}

void CCEditBox::keyboardDidShow(CCKeyboardNotificationInfo& /*info*/) {}

void CCEditBox::keyboardWillHide(CCKeyboardNotificationInfo& info)
{
    if (m_pEditBoxImpl) m_pEditBoxImpl->doAnimationWhenKeyboardMove(info.duration, -m_fAdjustHeight);
}

void CCEditBox::keyboardDidHide(CCKeyboardNotificationInfo& /*info*/) {}
