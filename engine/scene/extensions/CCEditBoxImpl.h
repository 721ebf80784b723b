/*
 * Defines the interface through which an edit box drives a platform's text field, along with the
 * keyboard settings it passes. The box obtains one implementation from createSystemEditBox, sizes
 * it, and from then on forwards its setters, node changes and keyboard moves to it. In the other
 * direction the implementation holds plain pointers to the box and the delegate, through which it
 * can reach both.
 */
#pragma once

#include "core/math/CCGeometry.h"
#include "core/math/ccTypes.h"

class CCEditBox;
class CCEditBoxDelegate;

// Keyboards and keys of an edit box.
enum EditBoxInputMode
{
    kEditBoxInputModeAny = 0,
    kEditBoxInputModeEmailAddr = 1,
    kEditBoxInputModeNumeric = 2,
    kEditBoxInputModePhoneNumber = 3,
    kEditBoxInputModeUrl = 4,
    kEditBoxInputModeDecimal = 5,
    kEditBoxInputModeSingleLine = 6,
};

enum EditBoxInputFlag
{
    kEditBoxInputFlagPassword = 0,
    kEditBoxInputFlagSensitive = 1,
    kEditBoxInputFlagInitialCapsWord = 2,
    kEditBoxInputFlagInitialCapsSentence = 3,
    kEditBoxInputFlagInitialCapsAllCharacters = 4,
};

enum KeyboardReturnType
{
    kKeyboardReturnTypeDefault = 0,
    kKeyboardReturnTypeDone = 1,
    kKeyboardReturnTypeSend = 2,
    kKeyboardReturnTypeSearch = 3,
    kKeyboardReturnTypeGo = 4,
};

// The platform side of an edit box: the text field that edits its text.
class CCEditBoxImpl
{
public:
    explicit CCEditBoxImpl(CCEditBox* editBox) : m_pEditBox(editBox) {}
    // Virtual because the box deletes the platform's object through this base type.
    virtual ~CCEditBoxImpl() = default;
    // The box deletes its implementation through a raw pointer, so copying is ruled out to keep
    // one object per box.
    CCEditBoxImpl(const CCEditBoxImpl&) = delete;
    CCEditBoxImpl& operator=(const CCEditBoxImpl&) = delete;

    virtual bool initWithSize(const CCSize& size) = 0;
    virtual void setFont(const char* fontName, int fontSize) = 0;
    virtual void setFontColor(const ccColor3B& color) = 0;
    virtual void setPlaceholderFont(const char* fontName, int fontSize) = 0;
    virtual void setPlaceholderFontColor(const ccColor3B& color) = 0;
    virtual void setInputMode(EditBoxInputMode inputMode) = 0;
    virtual void setInputFlag(EditBoxInputFlag inputFlag) = 0;
    virtual void setMaxLength(int maxLength) = 0;
    virtual int getMaxLength() = 0;
    virtual void setReturnType(KeyboardReturnType returnType) = 0;
    virtual bool isEditing() = 0;
    virtual void setText(const char* text) = 0;
    // May return null; CCEditBox::getText turns that into an empty string.
    virtual const char* getText() = 0;
    virtual void setPlaceHolder(const char* text) = 0;
    // The box passes a positive distance when the keyboard would cover it, and the stored distance
    // negated when the keyboard hides.
    virtual void doAnimationWhenKeyboardMove(float duration, float distance) = 0;
    virtual void openKeyboard() = 0;
    virtual void closeKeyboard() = 0;
    virtual void setPosition(const CCPoint& position) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void setContentSize(const CCSize& size) = 0;
    virtual void setAnchorPoint(const CCPoint& anchorPoint) = 0;
    virtual void visit() = 0;
    virtual void onEnter() = 0;

    // Not owned; the edit box sets it.
    void setDelegate(CCEditBoxDelegate* delegate) { m_pDelegate = delegate; }
    CCEditBoxDelegate* getDelegate() { return m_pDelegate; }
    CCEditBox* getCCEditBox() { return m_pEditBox; }

protected:
    CCEditBoxDelegate* m_pDelegate = nullptr;
    // Not owned. The box deletes this object in its own destructor, so the pointer must not be
    // used to delete the box.
    CCEditBox* m_pEditBox;
};

// The platform's implementation for the box; the box owns it.
CCEditBoxImpl* createSystemEditBox(CCEditBox* editBox);
