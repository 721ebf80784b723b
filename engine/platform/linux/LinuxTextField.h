#pragma once

#include <string>

#include "core/math/ccTypes.h"
#include "platform/linux/EAGLView.h"
#include "scene/CCNode.h"

class CCLabelTTF;
class CCLayerColor;
class LinuxTextFieldDelegate;

// The edit box's text field, drawn by the engine: its text in a system-font label and a caret
// after it, clipped to the box; a text wider than the box shows its end, where the caret is. While it edits it is the GL view's first responder, and typed text, backspace and
// return reach it; only one field edits at a time.
class LinuxTextField : public CCNode, public EAGLSubview
{
public:
    // The font used when none is named.
    static constexpr const char* kDefaultFontName = "DejaVu Sans";

    LinuxTextField() = default;
    ~LinuxTextField() override;

    // Hidden, as high as the box it edits.
    static LinuxTextField* create(const CCSize& size);
    bool initWithSize(const CCSize& size);

    // Not owned.
    void setDelegate(LinuxTextFieldDelegate* delegate) { m_delegate = delegate; }
    const std::string& getText() const { return m_text; }
    void setText(const std::string& text);
    // A dot per character shown instead of the text.
    void setSecureTextEntry(bool secure);
    bool isSecureTextEntry() const { return m_secure; }
    void setFont(const char* fontName, float fontSize);
    const std::string& getFontName() const { return m_fontName; }
    void setTextColor(const ccColor3B& color);
    // Shown in the platform's grey while the field edits an empty text.
    void setPlaceholder(const std::string& text);
    const std::string& getPlaceholder() const { return m_placeholder; }
    // Where the field lies over the box, in screen units (origin top left).
    void setFrameOrigin(const CCPoint& origin) { m_frame.origin = origin; }
    void setFrameSize(const CCSize& size) { m_frame.size = size; }
    const CCRect& getFrame() const { return m_frame; }
    // Text being composed: shown nowhere and kept out of the text until it is typed.
    const std::string& getMarkedText() const { return m_marked; }

    // Starts editing (the field that edited before ends, the keyboard stays up) and opens the
    // keyboard. False when the delegate refuses.
    bool becomeFirstResponder();
    bool isEditing() const { return m_editing; }
    // Ends editing without telling the delegate, closing the keyboard when it edited.
    void detach();

    bool isFirstResponder() override { return m_editing; }
    // Ends editing and closes the keyboard.
    void resignFirstResponder() override;
    void insertText(const char* text) override;
    // Removes the last whole character.
    void deleteBackward() override;
    void setMarkedText(const char* text) override;

    void setContentSize(const CCSize& size) override;
    void visit() override;

    // UTF-16 units of UTF-8 text.
    static int utf16Length(const std::string& text);

private:
    void endEditing(bool keepKeyboard);
    void refresh();

    LinuxTextFieldDelegate* m_delegate = nullptr;
    std::string m_text;
    std::string m_marked;
    std::string m_fontName = kDefaultFontName;
    bool m_secure = false;
    bool m_editing = false;
    CCLabelTTF* m_label = nullptr;
    std::string m_placeholder;
    CCLabelTTF* m_placeholderLabel = nullptr;
    CCLayerColor* m_caret = nullptr;
    CCRect m_frame;
};
