#pragma once

#include <string>

#include "core/CCIMEDelegate.h"
#include "scene/extensions/CCControlButton.h"
#include "scene/extensions/CCEditBoxImpl.h"

class CCEditBoxDelegate;

// A one-line text input: a control button with a stretchable background, whose text a platform
// text field edits. A tap released inside opens the keyboard; the box moves the display up when
// the keyboard would cover it.
class CCEditBox : public CCControlButton, public CCIMEDelegate
{
public:
    CCEditBox();
    ~CCEditBox() override;

    static CCEditBox* create(const CCSize& size, CCScale9Sprite* backgroundSprite);

    using CCControlButton::setPosition;
    // Each of these is the node's, then the platform field's.
    void setPosition(const CCPoint& position) override;
    void setAnchorPoint(const CCPoint& anchorPoint) override;
    void setContentSize(const CCSize& size) override;
    void setVisible(bool visible) override;
    void onEnter() override;
    // Leaving the scene closes the keyboard.
    void onExit() override;
    void visit() override;
    void keyboardWillShow(CCKeyboardNotificationInfo& info) override;
    void keyboardDidShow(CCKeyboardNotificationInfo& info) override;
    void keyboardWillHide(CCKeyboardNotificationInfo& info) override;
    void keyboardDidHide(CCKeyboardNotificationInfo& info) override;

    bool initWithSizeAndBackgroundSprite(const CCSize& size, CCScale9Sprite* backgroundSprite);

    void setDelegate(CCEditBoxDelegate* delegate);
    CCEditBoxDelegate* getDelegate() { return m_pDelegate; }
    // Null is ignored.
    void setText(const char* text);
    // The field's text; empty without one.
    const char* getText();
    // Stored; it would reach the field only with a font size, which the box has no setter for.
    void setFontName(const char* fontName);
    void setFontColor(const ccColor3B& color);
    void setPlaceHolder(const char* text);
    void setPlaceholderFontColor(const ccColor3B& color);
    void setInputMode(EditBoxInputMode inputMode);
    void setInputFlag(EditBoxInputFlag inputFlag);
    // In UTF-16 units; negative: no limit.
    void setMaxLength(int maxLength);
    int getMaxLength();
    // Opens the keyboard; also what a tap released inside does.
    void touchDownAction(CCObject* sender, CCControlEvent controlEvent);

    CCEditBoxImpl* getEditBoxImpl() { return m_pEditBoxImpl; }

protected:
    CCEditBoxImpl* m_pEditBoxImpl = nullptr;
    CCEditBoxDelegate* m_pDelegate = nullptr;
    EditBoxInputMode m_eEditBoxInputMode = kEditBoxInputModeSingleLine;
    EditBoxInputFlag m_eEditBoxInputFlag = kEditBoxInputFlagInitialCapsAllCharacters;
    KeyboardReturnType m_eKeyboardReturnType = kKeyboardReturnTypeDefault;
    std::string m_strText;
    std::string m_strPlaceHolder;
    std::string m_strFontName;
    std::string m_strPlaceholderFontName;
    int m_nFontSize = -1;
    int m_nPlaceholderFontSize = -1;
    ccColor3B m_colText = {255, 255, 255};
    ccColor3B m_colPlaceHolder = {166, 166, 166};
    int m_nMaxLength = 0;
    float m_fAdjustHeight = 0.0f;
};
