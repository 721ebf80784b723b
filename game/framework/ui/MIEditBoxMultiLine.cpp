/*
 * Keeps a text in a label that scrolls, and edits it through a one-line field that is visible only
 * during editing. The label holds the current text and the field a working copy: ccTouchEnded
 * copies label to field and opens it, and editBoxEditingDidEnd hides the field and copies the
 * result back through setText. Whether a touch edits or scrolls is decided by m_moved, which is
 * reset when the touch begins and set once it has moved far enough.
 */
#include "framework/ui/MIEditBoxMultiLine.h"

#include <cstdlib>

#include "core/CCDirector.h"
#include "core/CCTouch.h"
#include "core/CCTouchDispatcher.h"
#include "framework/MIUtils.h"
#include "framework/ui/MIEditBox.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScrollView.h"

MIEditBoxMultiLine::~MIEditBoxMultiLine()
{
    if (m_scrollView != nullptr) m_scrollView->release();
    if (m_label != nullptr) m_label->release();
    if (m_editBox != nullptr) m_editBox->release();
}

MIEditBoxMultiLine* MIEditBoxMultiLine::create(const CCRect& relativeRect, float lineHeight, int touchPriority,
                                               CCNode* parent, const char* background, const CCRect& capInsets)
{
    auto* widget = new MIEditBoxMultiLine();
    coverRelativeRect(widget, relativeRect, parent);
    // The size and the priority must be in place before initWithLineHeight, which lays out the
    // children in fractions of this widget and hands them m_touchPriority.
    widget->setTouchPriority(touchPriority);
    parent->addChild(widget);
    widget->initWithLineHeight(lineHeight, background, capInsets);
    widget->autorelease();
    return widget;
}

bool MIEditBoxMultiLine::initWithLineHeight(float lineHeight, const char* background, const CCRect& capInsets)
{
    CCNode::init();
    // Height 0 lets the label grow with its text. The font is half a line high: with a line height
    // of 0.2 in a widget 200 high, that is 20 before the global font scale.
    m_label = MILabelTTF::create("", lineHeight * 0.5f, CCRect(0.5f, 0.5f, 1, 0), this, 0, 0, 0);
    m_label->retain();
    m_editBox = MIEditBox::create(CCRect(0.5f, lineHeight / 2, 1, lineHeight), m_touchPriority, this, background,
                                  capInsets, 1);
    m_editBox->retain();
    m_editBox->setVisible(false);
    m_editBox->setDelegate(this);
    m_scrollView = MIScrollView::create(CCRect(0.5f, 0.5f, 1, 1), m_touchPriority, this, nullptr, 1);
    m_scrollView->retain();
    m_scrollView->setDirection(kCCScrollViewDirectionVertical);
    // The label was made with add 0, so it has no parent until the scroll view takes it as
    // container.
    m_scrollView->setContainer(m_label);
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, false);
    return true;
}

void MIEditBoxMultiLine::setText(const char* text)
{
    m_label->setString(text);
    const CCSize view = m_scrollView->getViewSize();
    const CCSize label = m_label->getContentSize();
    // Lines up the top of the label with the top of the view. A view 100 high and a label 250 high
    // give an offset of -150, a label 40 high gives 60.
    m_scrollView->setContentOffset(CCPoint((view.width - label.width) / 2, view.height - label.height), false);
    m_scrollView->updateInset();
}

const char* MIEditBoxMultiLine::getText()
{
    return m_label->getString();
}

void MIEditBoxMultiLine::setFontColor(const ccColor3B& color)
{
    m_label->setColor(color);
    m_editBox->setFontColor(color);
}

void MIEditBoxMultiLine::setMaxLength(int length)
{
    m_editBox->setMaxLength(length);
}

void MIEditBoxMultiLine::setInputMode(int mode)
{
    m_editBox->setInputMode(static_cast<EditBoxInputMode>(mode));
}

bool MIEditBoxMultiLine::ccTouchBegan(CCTouch* touch, CCEvent*)
{
    // The bounding box is in the parent's space, so the touch is converted to that space too.
    if (!boundingBox().containsPoint(getParent()->convertTouchToNodeSpace(touch))) return false;
    // Distances in the view's points, as the scroll view measures them: through the projection a
    // 10-point move comes out a few thousandths short and would count as 9.
    m_touchStart = touch->getLocationInView();
    m_moved = false;
    return true;
}

void MIEditBoxMultiLine::ccTouchMoved(CCTouch* touch, CCEvent*)
{
    const CCPoint now = touch->getLocationInView();
    // Each axis is cut to whole points before adding: a move of 9.9 by 0.9 counts as 9 and still
    // edits, one of 6 by 4 counts as 10 and scrolls. Coming back to the start does not clear
    // m_moved.
    const int dx = static_cast<int>(now.x - m_touchStart.x);
    const int dy = static_cast<int>(now.y - m_touchStart.y);
    if (std::abs(dx) + std::abs(dy) >= kDragDistance) m_moved = true;
}

void MIEditBoxMultiLine::ccTouchEnded(CCTouch*, CCEvent*)
{
    if (m_moved) return;
    m_editBox->setText(getText());
    m_editBox->setVisible(true);
    m_editBox->touchDownAction(this, CCControlEventTouchUpInside);
}

void MIEditBoxMultiLine::editBoxEditingDidEnd(CCEditBox* editBox)
{
    m_editBox->setVisible(false);
    setText(editBox->getText());
}

void MIEditBoxMultiLine::onExit()
{
    CCNode::onExit();
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
}
