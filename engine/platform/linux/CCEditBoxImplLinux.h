#pragma once

#include "platform/linux/LinuxTextFieldDelegate.h"
#include "scene/extensions/CCEditBoxImpl.h"

class CCLabelTTF;
class LinuxTextField;

// The edit box's platform side: an engine-drawn text field over the box while it edits, and two
// labels in the box that show the text (or dots) or the placeholder while it does not. It tells
// the box's delegate of every begin, change and end, enforces the maximum length in UTF-16
// units, and moves the GL view up when the keyboard would cover the box.
class CCEditBoxImplLinux : public CCEditBoxImpl, public LinuxTextFieldDelegate
{
public:
    explicit CCEditBoxImplLinux(CCEditBox* editBox);
    // Takes the field off the view without a word to the box or its delegate.
    ~CCEditBoxImplLinux() override;

    bool initWithSize(const CCSize& size) override;
    void setFont(const char* fontName, int fontSize) override;
    void setFontColor(const ccColor3B& color) override;
    void setPlaceholderFont(const char* fontName, int fontSize) override;
    void setPlaceholderFontColor(const ccColor3B& color) override;
    void setInputMode(EditBoxInputMode inputMode) override;
    void setInputFlag(EditBoxInputFlag inputFlag) override;
    void setMaxLength(int maxLength) override;
    int getMaxLength() override;
    void setReturnType(KeyboardReturnType returnType) override;
    bool isEditing() override;
    void setText(const char* text) override;
    const char* getText() override;
    void setPlaceHolder(const char* text) override;
    void doAnimationWhenKeyboardMove(float duration, float distance) override;
    void openKeyboard() override;
    void closeKeyboard() override;
    void setPosition(const CCPoint& position) override;
    void setVisible(bool visible) override;
    void setContentSize(const CCSize& size) override;
    void setAnchorPoint(const CCPoint& anchorPoint) override;
    void visit() override;
    void onEnter() override;
    // Back to showing the labels.
    virtual void finishEditing();

    bool textFieldShouldBeginEditing(LinuxTextField* field) override;
    bool textFieldShouldChangeCharacters(LinuxTextField* field, int replacedUnits,
                                         const std::string& replacement) override;
    void textFieldTextChanged(LinuxTextField* field) override;
    bool textFieldShouldReturn(LinuxTextField* field) override;
    bool textFieldShouldEndEditing(LinuxTextField* field) override;

    CCLabelTTF* getLabel() { return m_pLabel; }
    CCLabelTTF* getPlaceholderLabel() { return m_pLabelPlaceHolder; }
    LinuxTextField* getTextField() { return m_systemControl; }

private:
    void buildIdleLabels(const CCSize& size);
    void showIdleText(const char* text);
    void updateNativeFieldPosition();
    CCSize toScreen(const CCSize& size) const;

    CCLabelTTF* m_pLabel = nullptr;
    CCLabelTTF* m_pLabelPlaceHolder = nullptr;
    CCSize m_tContentSize;
    CCPoint m_obPosition;
    CCPoint m_obAnchorPoint = CCPoint(0.5f, 0.5f);
    // Owned (one reference); a child of the box.
    LinuxTextField* m_systemControl = nullptr;
    int m_nMaxTextLength = -1;
    bool m_bInRetinaMode = false;
    KeyboardReturnType m_eReturnType = kKeyboardReturnTypeDefault;
    EditBoxInputMode m_eInputMode = kEditBoxInputModeSingleLine;
};
