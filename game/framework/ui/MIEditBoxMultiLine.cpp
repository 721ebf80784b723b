#include "framework/ui/MIEditBoxMultiLine.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/CCDirector.h"
#include "core/CCLog.h"
#include "core/CCTouch.h"
#include "core/CCTouchDispatcher.h"
#include "framework/MIUtils.h"
#include "framework/ui/MIEditBox.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScrollView.h"
#include "scene/CCLayerColor.h"

namespace {

constexpr float kCaretWidth = 2.0f;

// The size of a text wrapped as the label wraps it.
CCSize wrappedSize(const std::string& text, CCLabelTTF* label)
{
    CCLabelTTF* probe = CCLabelTTF::create(text.c_str(), label->getFontName(), label->getFontSize(),
                                           CCSize(label->getDimensions().width, 0), 0, 0);
    return probe != nullptr ? probe->getContentSize() : CCSize();
}

// How far the text runs on its last line. The shortest beginning of the text as tall as all of it
// ends inside the first word of the last line, which starts after the blank or line break before.
float lastLineWidth(const std::string& text, CCLabelTTF* label)
{
    if (text.empty()) return 0;
    const float height = wrappedSize(text, label).height;
    size_t low = 1;
    size_t high = text.size();
    while (low < high) {
        size_t middle = (low + high) / 2;
        // Whole characters only.
        while (middle < high && (static_cast<unsigned char>(text[middle]) & 0xC0) == 0x80) ++middle;
        if (middle >= high) break;
        if (wrappedSize(text.substr(0, middle), label).height >= height) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    const size_t before = text.find_last_of(" \n", high - 1);
    const size_t start = before == std::string::npos ? 0 : before + 1;
    if (start >= text.size()) return 0;
    CCLabelTTF* line = CCLabelTTF::create(text.substr(start).c_str(), label->getFontName(), label->getFontSize());
    const float width = line != nullptr ? line->getContentSize().width : 0;
    return std::min(width, label->getDimensions().width);
}

}  // namespace

MIEditBoxMultiLine::~MIEditBoxMultiLine()
{
    if (m_scrollView != nullptr) m_scrollView->release();
    if (m_label != nullptr) m_label->release();
    if (m_editBox != nullptr) m_editBox->release();
}

MIEditBoxMultiLine* MIEditBoxMultiLine::create(const CCRect& relativeRect, float lineHeight, int touchPriority,
                                               CCNode* parent, const char* background, const CCRect& capInsets)
{
    if (parent == nullptr) {
        CCLog("MIEditBoxMultiLine: no parent to lay out in");
        return nullptr;
    }
    auto* widget = new MIEditBoxMultiLine();
    coverRelativeRect(widget, relativeRect, parent);
    widget->setTouchPriority(touchPriority);
    parent->addChild(widget);
    widget->initWithLineHeight(lineHeight, background, capInsets);
    widget->autorelease();
    return widget;
}

bool MIEditBoxMultiLine::initWithLineHeight(float lineHeight, const char* background, const CCRect& capInsets)
{
    CCNode::init();
    m_label = MILabelTTF::create("", lineHeight * 0.5f, CCRect(0.5f, 0.5f, 1, 0), this, 0, 0, 0);
    m_label->retain();
    m_editBox = MIEditBox::create(CCRect(0.5f, lineHeight / 2, 1, lineHeight), m_touchPriority, this, background,
                                  capInsets, 1);
    if (m_editBox != nullptr) {
        m_editBox->retain();
        m_editBox->setVisible(false);
        m_editBox->setDelegate(this);
    }
    m_caret = CCLayerColor::create(ccColor4B{255, 255, 255, 255}, kCaretWidth, m_label->getFontSize());
    m_caret->setVisible(false);
    m_label->addChild(m_caret);
    m_scrollView = MIScrollView::create(CCRect(0.5f, 0.5f, 1, 1), m_touchPriority, this, nullptr, 1);
    m_scrollView->retain();
    m_scrollView->setDirection(kCCScrollViewDirectionVertical);
    m_scrollView->setContainer(m_label);
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, false);
    m_registered = true;
    return true;
}

void MIEditBoxMultiLine::setText(const char* text)
{
    showText(text, false);
}

void MIEditBoxMultiLine::showText(const char* text, bool lastLineInView)
{
    m_label->setString(text != nullptr ? text : "");
    const CCSize view = m_scrollView->getViewSize();
    const CCSize label = m_label->getContentSize();
    float top = view.height - label.height;
    // A text taller than the view shows its end while it is typed.
    if (lastLineInView && top < 0) top = 0;
    m_scrollView->setContentOffset(CCPoint((view.width - label.width) / 2, top), false);
    m_scrollView->updateInset();
    placeCaret();
}

void MIEditBoxMultiLine::placeCaret()
{
    if (m_caret == nullptr) return;
    // The last line is the label's lowest.
    const float lineHeight = wrappedSize("A", m_label).height;
    m_caret->setContentSize(CCSize(kCaretWidth, lineHeight));
    m_caret->setPosition(CCPoint(lastLineWidth(m_label->getString(), m_label), 0));
}

void MIEditBoxMultiLine::editBoxEditingDidBegin(CCEditBox*)
{
    if (m_caret != nullptr) m_caret->setVisible(true);
}

const char* MIEditBoxMultiLine::getText()
{
    return m_label->getString();
}

void MIEditBoxMultiLine::setFontColor(const ccColor3B& color)
{
    m_label->setColor(color);
    if (m_caret != nullptr) m_caret->setColor(color);
    if (m_editBox != nullptr) m_editBox->setFontColor(color);
}

void MIEditBoxMultiLine::setMaxLength(int length)
{
    if (m_editBox != nullptr) m_editBox->setMaxLength(length);
}

void MIEditBoxMultiLine::setInputMode(int mode)
{
    if (m_editBox != nullptr) m_editBox->setInputMode(static_cast<EditBoxInputMode>(mode));
}

bool MIEditBoxMultiLine::ccTouchBegan(CCTouch* touch, CCEvent*)
{
    if (getParent() == nullptr || !boundingBox().containsPoint(getParent()->convertTouchToNodeSpace(touch))) {
        return false;
    }
    m_touchStart = touch->getLocation();
    m_moved = false;
    return true;
}

void MIEditBoxMultiLine::ccTouchMoved(CCTouch* touch, CCEvent*)
{
    const CCPoint now = touch->getLocation();
    const int dx = static_cast<int>(now.x - m_touchStart.x);
    const int dy = static_cast<int>(now.y - m_touchStart.y);
    if (std::abs(dx) + std::abs(dy) >= kDragDistance) m_moved = true;
}

void MIEditBoxMultiLine::ccTouchEnded(CCTouch*, CCEvent*)
{
    if (m_moved || m_editBox == nullptr) return;
    // The one-line field takes the typing but stays hidden: the label shows the text as it types.
    m_editBox->setText(getText());
    m_editBox->touchDownAction(this, CCControlEventTouchUpInside);
}

void MIEditBoxMultiLine::editBoxTextChanged(CCEditBox*, const std::string& text)
{
    showText(text.c_str(), true);
}

void MIEditBoxMultiLine::editBoxEditingDidEnd(CCEditBox* editBox)
{
    if (m_caret != nullptr) m_caret->setVisible(false);
    setText(editBox->getText());
}

void MIEditBoxMultiLine::onExit()
{
    CCNode::onExit();
    if (m_registered) {
        CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        m_registered = false;
    }
}
