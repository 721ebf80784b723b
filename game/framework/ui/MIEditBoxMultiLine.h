#pragma once

#include <string>

#include "core/CCTouchDelegate.h"
#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"
#include "scene/extensions/CCEditBoxDelegate.h"

class MIEditBox;
class MILabelTTF;
class MIScrollView;

// A multi-line text area: the text wraps in a vertically scrolling label; a touch that does not
// drag opens a hidden one-line field with the text, and the edited text comes back when editing
// ends. Its own touches are not swallowed, so the scroll view sees them too.
class MIEditBoxMultiLine : public MINode, public CCEditBoxDelegate, public CCTouchDelegate
{
public:
    // A touch that moves this far (|dx| + |dy| in whole points) scrolls instead of editing.
    static constexpr int kDragDistance = 10;

    ~MIEditBoxMultiLine() override;

    // Sized and placed by the rectangle and added to the parent; the line height is a fraction of
    // the widget's height. Null (logged) without a parent. Autoreleased.
    static MIEditBoxMultiLine* create(const CCRect& relativeRect, float lineHeight, int touchPriority,
                                      CCNode* parent, const char* background, const CCRect& capInsets);

    int getTouchPriority() override { return m_touchPriority; }
    void setTouchPriority(int priority) override { m_touchPriority = priority; }
    void onExit() override;
    virtual bool initWithLineHeight(float lineHeight, const char* background, const CCRect& capInsets);
    void editBoxEditingDidBegin(CCEditBox*) override {}
    void editBoxEditingDidEnd(CCEditBox* editBox) override;
    void editBoxReturn(CCEditBox*) override {}
    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch*, CCEvent*) override {}
    void ccTouchesBegan(CCSet*, CCEvent*) override {}
    void ccTouchesMoved(CCSet*, CCEvent*) override {}
    void ccTouchesEnded(CCSet*, CCEvent*) override {}
    void ccTouchesCancelled(CCSet*, CCEvent*) override {}

    // Shows the text from its first line.
    void setText(const char* text);
    const char* getText();
    void setFontColor(const ccColor3B& color);
    void setMaxLength(int length);
    void setInputMode(int mode);

    MIEditBox* getEditBox() { return m_editBox; }
    MILabelTTF* getLabel() { return m_label; }
    MIScrollView* getScrollView() { return m_scrollView; }

private:
    int m_touchPriority = 1;
    bool m_moved = false;
    MILabelTTF* m_label = nullptr;
    MIEditBox* m_editBox = nullptr;
    MIScrollView* m_scrollView = nullptr;
    CCPoint m_touchStart;
};
