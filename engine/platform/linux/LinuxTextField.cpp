/*
 * Draws and edits a single UTF-8 text inside the engine's scene. Input arrives through insertText,
 * deleteBackward and setMarkedText, which do nothing unless the field is editing; a change to the
 * text is put to the delegate first, if there is one, then applied at the end of the text, drawn
 * by refresh and reported. becomeFirstResponder and endEditing move the field in and out of
 * editing and keep three things in step: m_editing, the shared s_editing pointer and the field's
 * place among the GL view's subviews.
 */
#include "platform/linux/LinuxTextField.h"

#include <algorithm>

#include "core/CCDirector.h"
#include "core/CCEGLViewProtocol.h"
#include "core/CCScissorClip.h"
#include "core/shaders/CCQuadQueue.h"
#include "platform/CCGL.h"
#include "platform/linux/LinuxTextFieldDelegate.h"
#include "scene/CCLayerColor.h"
#include "scene/labels/CCLabelTTF.h"

namespace {

// The field that edits now, if any.
LinuxTextField* s_editing = nullptr;

// Left of the text, as the idle labels.
constexpr float kPadding = 5.0f;
constexpr float kCaretWidth = 2.0f;
// The platform's colour for a field's placeholder: 70 % grey.
constexpr ccColor3B kPlaceholderColour = {178, 178, 178};
// U+25CF, shown for each character of a secure text.
constexpr const char* kDot = "\xE2\x97\x8F";

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Start of the last character; a lone continuation byte counts as a character of its own.
size_t lastCharacterStart(const std::string& text)
{
    if (text.empty()) return 0;
    size_t i = text.size() - 1;
    const size_t floor = text.size() >= 4 ? text.size() - 4 : 0;
    while (i > floor && isContinuation(static_cast<unsigned char>(text[i]))) --i;
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // The lead byte must account for exactly the bytes up to the end. For "aé" (61 C3 A9) the
    // search stops at 1, C3 announces two bytes, 1 + 2 is the size 3, and the start is 1; on a
    // mismatch only the last byte counts.
    return i + length == text.size() ? i : text.size() - 1;
}

int characterCount(const std::string& text)
{
    int count = 0;
    for (unsigned char byte : text) {
        if (!isContinuation(byte)) ++count;
    }
    return count;
}

}  // namespace

// Adds up lead bytes only: "a€" gives 1 + 1, and a four-byte emoji adds 2. The delegate is told of
// changes in these units, while m_text is handled in bytes.
int LinuxTextField::utf16Length(const std::string& text)
{
    int units = 0;
    for (unsigned char byte : text) {
        if (isContinuation(byte)) continue;
        // Characters past U+FFFF (four-byte forms) take a surrogate pair.
        units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

LinuxTextField::~LinuxTextField()
{
    if (s_editing == this) s_editing = nullptr;
    if (EAGLView* view = EAGLView::sharedEGLView()) view->removeSubview(this);
}

LinuxTextField* LinuxTextField::create(const CCSize& size)
{
    auto* field = new LinuxTextField();
    if (!field->initWithSize(size)) {
        field->release();
        return nullptr;
    }
    field->autorelease();
    return field;
}

bool LinuxTextField::initWithSize(const CCSize& size)
{
    // This already reaches refresh through the override, before the labels exist; refresh returns
    // while m_label is null.
    setContentSize(size);
    setVisible(false);
    // Two thirds of the height, cut to a whole number: 32 gives 21.
    const float fontSize = static_cast<float>(static_cast<int>(size.height * 2 / 3));
    m_label = CCLabelTTF::create("", m_fontName.c_str(), fontSize);
    if (!m_label) return false;
    m_label->setAnchorPoint(CCPoint(0, 0.5f));
    m_label->setPosition(CCPoint(kPadding, size.height / 2));
    addChild(m_label);
    m_placeholderLabel = CCLabelTTF::create("", m_fontName.c_str(), fontSize);
    m_placeholderLabel->setAnchorPoint(CCPoint(0, 0.5f));
    m_placeholderLabel->setColor(kPlaceholderColour);
    addChild(m_placeholderLabel);
    m_caret = CCLayerColor::create(ccColor4B{255, 255, 255, 255}, kCaretWidth, fontSize);
    m_caret->setVisible(false);
    addChild(m_caret);
    refresh();
    return true;
}

void LinuxTextField::setText(const std::string& text)
{
    m_text = text;
    refresh();
}

void LinuxTextField::setSecureTextEntry(bool secure)
{
    m_secure = secure;
    refresh();
}

void LinuxTextField::setFont(const char* fontName, float fontSize)
{
    m_fontName = fontName && fontName[0] ? fontName : kDefaultFontName;
    m_label->setFontName(m_fontName.c_str());
    m_label->setFontSize(fontSize);
    m_placeholderLabel->setFontName(m_fontName.c_str());
    m_placeholderLabel->setFontSize(fontSize);
    m_caret->setContentSize(CCSize(kCaretWidth, fontSize));
    refresh();
}

void LinuxTextField::setTextColor(const ccColor3B& color)
{
    m_label->setColor(color);
    m_caret->setColor(color);
}

void LinuxTextField::setPlaceholder(const std::string& text)
{
    m_placeholder = text;
    refresh();
}

void LinuxTextField::refresh()
{
    // Only m_label is tested, so the placeholder label and the caret must exist too before the
    // next refresh after it is set.
    if (!m_label) return;
    std::string shown;
    if (m_secure) {
        for (int i = characterCount(m_text); i > 0; --i) shown += kDot;
    } else {
        shown = m_text;
    }
    m_label->setString(shown.c_str());
    const CCSize& size = getContentSize();
    const float textWidth = shown.empty() ? 0.0f : m_label->getContentSize().width;
    // A text wider than the box slides left so that its end and the caret stay in view.
    const float room = size.width - 2 * kPadding - kCaretWidth;
    // For a box 100 wide the room is 100 - 10 - 2 = 88. A text of 120 gives a shift of 32, so the
    // label starts at -27 and the caret stands at 93, ending at the right padding; a text of 88 or
    // less does not move.
    const float shift = std::max(0.0f, textWidth - std::max(0.0f, room));
    m_label->setPosition(CCPoint(kPadding - shift, size.height / 2));
    m_caret->setPosition(
        CCPoint(kPadding + textWidth - shift, (size.height - m_caret->getContentSize().height) / 2));
    m_caret->setVisible(m_editing);
    m_placeholderLabel->setString(m_placeholder.c_str());
    m_placeholderLabel->setPosition(CCPoint(kPadding, size.height / 2));
    m_placeholderLabel->setVisible(m_text.empty());
}

void LinuxTextField::setContentSize(const CCSize& size)
{
    CCNode::setContentSize(size);
    refresh();
}

void LinuxTextField::visit()
{
    if (!isVisible()) return;
    CCEGLViewProtocol* glView = CCDirector::sharedDirector()->getOpenGLView();
    if (!glView) {
        CCNode::visit();
        return;
    }
    // The text is drawn only inside the box, and inside any clip the box already lies in.
    CCQuadQueue::flush();
    const CCSize& size = getContentSize();
    // The box is taken to world coordinates, so the clip follows the transforms of the field and
    // its parents. Quads queued earlier had to be flushed first, or this clip would cut them too.
    const CCScissorClip::Saved saved = CCScissorClip::narrow(
        glView, CCRectApplyAffineTransform(CCRect(0, 0, size.width, size.height), nodeToWorldTransform()));

    CCNode::visit();

    // Draws the field's own quads while the narrowed clip still holds; restoring first would let a
    // long text spill out of the box.
    CCQuadQueue::flush();
    CCScissorClip::restore(glView, saved);
}

bool LinuxTextField::becomeFirstResponder()
{
    if (m_editing) return true;
    // Handing over from another field keeps the keyboard up.
    if (s_editing && s_editing != this) s_editing->endEditing(true);
    retain();
    m_editing = true;
    s_editing = this;
    EAGLView* view = EAGLView::sharedEGLView();
    if (view) view->addSubview(this);
    const bool begun = !m_delegate || m_delegate->textFieldShouldBeginEditing(this);
    if (!begun) {
        m_editing = false;
        // The delegate may have started another field meanwhile, and that one must keep its place.
        if (s_editing == this) s_editing = nullptr;
        if (view) view->removeSubview(this);
    } else {
        refresh();
        if (EAGLView* shown = EAGLView::sharedEGLView()) shown->openKeyboard();
    }
    release();
    return begun;
}

void LinuxTextField::resignFirstResponder()
{
    endEditing(false);
}

void LinuxTextField::endEditing(bool keepKeyboard)
{
    // A second call does nothing, so the delegate hears of the end of an edit once.
    if (!m_editing) return;
    // The delegate may let go of the field's owner while it is told.
    retain();
    m_editing = false;
    // The editing state is cleared before the delegate is told, so it may start another field from
    // the callback; s_editing is then set again and the keyboard stays open.
    if (s_editing == this) s_editing = nullptr;
    m_marked.clear();
    if (EAGLView* view = EAGLView::sharedEGLView()) view->removeSubview(this);
    refresh();
    if (m_delegate) m_delegate->textFieldShouldEndEditing(this);
    if (!keepKeyboard && !s_editing) {
        if (EAGLView* view = EAGLView::sharedEGLView()) view->closeKeyboard();
    }
    release();
}

void LinuxTextField::detach()
{
    if (!m_editing) return;
    m_delegate = nullptr;
    m_editing = false;
    if (s_editing == this) s_editing = nullptr;
    m_marked.clear();
    if (EAGLView* view = EAGLView::sharedEGLView()) {
        view->removeSubview(this);
        view->closeKeyboard();
    }
}

void LinuxTextField::insertText(const char* text)
{
    if (!m_editing || !text) return;
    m_marked.clear();
    const std::string typed = text;
    // Only a lone line feed counts as the return key, and it leaves the text alone. One inside a
    // longer text is inserted like other characters.
    if (typed == "\n") {
        retain();
        if (m_delegate) m_delegate->textFieldShouldReturn(this);
        release();
        return;
    }
    if (m_delegate && !m_delegate->textFieldShouldChangeCharacters(this, 0, typed)) return;
    m_text += typed;
    refresh();
    retain();
    if (m_delegate) m_delegate->textFieldTextChanged(this);
    release();
}

void LinuxTextField::deleteBackward()
{
    if (!m_editing || m_text.empty()) return;
    m_marked.clear();
    const size_t start = lastCharacterStart(m_text);
    // Measured before the erase, in the delegate's units: removing a four-byte emoji reports 2
    // while four bytes leave m_text.
    const int removed = utf16Length(m_text.substr(start));
    if (m_delegate && !m_delegate->textFieldShouldChangeCharacters(this, removed, std::string())) return;
    m_text.erase(start);
    refresh();
    retain();
    if (m_delegate) m_delegate->textFieldTextChanged(this);
    release();
}

void LinuxTextField::setMarkedText(const char* text)
{
    if (!m_editing) return;
    m_marked = text ? text : "";
}
