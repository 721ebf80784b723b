/*
 * Runs an edit box as two alternating displays: a LinuxTextField while it edits, and a text or
 * placeholder label while it is idle. The field holds the text in both states; the labels are only
 * refreshed from it. openKeyboard hides the labels and focuses the field, whose delegate calls
 * then come back to this class, and textFieldShouldEndEditing leads to finishEditing, which shows
 * a label again. Sizes inside the box are in design units, while the field's frame is in screen
 * units and is recomputed from the box's transform.
 */
#include "platform/linux/CCEditBoxImplLinux.h"

#include "core/CCDirector.h"
#include "core/CCScheduler.h"
#include "core/math/CCAffineTransform.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/EAGLView.h"
#include "platform/linux/LinuxTextField.h"
#include "scene/extensions/CCEditBox.h"
#include "scene/extensions/CCEditBoxDelegate.h"
#include "scene/labels/CCLabelTTF.h"

namespace {

// Above everything else in the box.
constexpr int kLabelZOrder = 9999;
// Left of the labels' text, and the right margin of a clipped idle text.
constexpr float kPadding = 5.0f;
constexpr float kClipMargin = 10.0f;
constexpr const char* kDot = "\xE2\x97\x8F";

// Sends the keyboard's last will-show again on a later pass of the main loop, so that a field
// taking over an open keyboard can move the view for its own box.
class KeyboardShowResender : public CCObject
{
public:
    static void schedule()
    {
        auto* resender = new KeyboardShowResender();
        // Fires once; the scheduler holds the resender until then.
        CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
            schedule_selector(KeyboardShowResender::resend), resender, 0, 0, 0, false);
        // Gives up the reference from new, so the scheduler's hold alone decides how long the
        // object lives.
        resender->release();
    }

    void resend(float /*dt*/)
    {
        // Looked up when the timer fires, as the view may have gone since scheduling.
        if (EAGLView* view = EAGLView::sharedEGLView()) view->doAnimationWhenAnotherEditBeClicked();
    }
};

// Keeps the box alive while its delegate is told something that may let go of it.
class BoxGuard
{
public:
    explicit BoxGuard(CCEditBox* box) : m_box(box) { m_box->retain(); }
    ~BoxGuard() { m_box->release(); }
    BoxGuard(const BoxGuard&) = delete;
    BoxGuard& operator=(const BoxGuard&) = delete;

private:
    CCEditBox* m_box;
};

}  // namespace

CCEditBoxImpl* createSystemEditBox(CCEditBox* editBox)
{
    return new CCEditBoxImplLinux(editBox);
}

CCEditBoxImplLinux::CCEditBoxImplLinux(CCEditBox* editBox) : CCEditBoxImpl(editBox)
{
    // Decided once, here; a later change of the view's scale factor does not alter the halving in
    // toScreen and updateNativeFieldPosition.
    if (EAGLView* view = EAGLView::sharedEGLView()) m_bInRetinaMode = view->getContentScaleFactor() == 2.0f;
}

CCEditBoxImplLinux::~CCEditBoxImplLinux()
{
    // Cleared first, so that nothing the field does below can call back into an object being
    // destroyed.
    m_systemControl->setDelegate(nullptr);
    if (m_systemControl->isEditing()) {
        m_systemControl->detach();
        // Nobody is left to move the view back when the keyboard goes.
        if (EAGLView* view = EAGLView::sharedEGLView()) view->doAnimationWhenKeyboardMoveWithDuration(0, -1);
    }
    m_systemControl->release();
}

// Converts design units to the units of the field's frame. At scale 1.5 a 200x40 box gives 300x60,
// or 150x30 in retina mode.
CCSize CCEditBoxImplLinux::toScreen(const CCSize& size) const
{
    CCEGLView* glView = CCEGLView::sharedOpenGLView();
    CCSize screen(size.width * glView->getScaleX(), size.height * glView->getScaleY());
    if (m_bInRetinaMode) screen = CCSize(screen.width / 2, screen.height / 2);
    return screen;
}

bool CCEditBoxImplLinux::initWithSize(const CCSize& size)
{
    m_systemControl = LinuxTextField::create(size);
    if (!m_systemControl) return false;
    // This reference is separate from the box's hold on its child, so the pointer stays valid
    // until the destructor releases it.
    m_systemControl->retain();
    m_systemControl->setDelegate(this);
    m_systemControl->setFrameSize(toScreen(size));
    m_pEditBox->addChild(m_systemControl, kLabelZOrder);
    // Must come before setContentSize, which positions both labels and expects them to exist.
    buildIdleLabels(size);
    setContentSize(size);
    return true;
}

void CCEditBoxImplLinux::buildIdleLabels(const CCSize& size)
{
    const std::string fontName = m_systemControl->getFontName();
    m_pLabel = CCLabelTTF::create("", "", 0);
    m_pLabel->setAnchorPoint(CCPoint(0, 0.5f));
    m_pLabel->setColor(ccColor3B{255, 255, 255});
    m_pLabel->setVisible(false);
    m_pEditBox->addChild(m_pLabel, kLabelZOrder);

    m_pLabelPlaceHolder = CCLabelTTF::create("", "", 0);
    m_pLabelPlaceHolder->setAnchorPoint(CCPoint(0, 0.5f));
    m_pLabelPlaceHolder->setColor(ccColor3B{166, 166, 166});
    m_pEditBox->addChild(m_pLabelPlaceHolder, kLabelZOrder);

    // Two thirds of the height, rounded down: a box 40 units high gets size 26.
    const int fontSize = static_cast<int>(size.height * 2 / 3);
    setFont(fontName.c_str(), fontSize);
    setPlaceholderFont(fontName.c_str(), fontSize);
}

void CCEditBoxImplLinux::setFont(const char* fontName, int fontSize)
{
    // The field is drawn in design units: the size needs no conversion.
    m_systemControl->setFont(fontName, static_cast<float>(fontSize));
    // Both labels take this font, since setPlaceholderFont ignores its arguments.
    m_pLabel->setFontName(fontName);
    m_pLabel->setFontSize(static_cast<float>(fontSize));
    m_pLabelPlaceHolder->setFontName(fontName);
    m_pLabelPlaceHolder->setFontSize(static_cast<float>(fontSize));
}

void CCEditBoxImplLinux::setFontColor(const ccColor3B& color)
{
    m_systemControl->setTextColor(color);
    m_pLabel->setColor(color);
}

void CCEditBoxImplLinux::setPlaceholderFont(const char* /*fontName*/, int /*fontSize*/) {}

void CCEditBoxImplLinux::setPlaceholderFontColor(const ccColor3B& color)
{
    m_pLabelPlaceHolder->setColor(color);
}

// The keyboard is the same for every mode on this platform; the mode is only kept.
void CCEditBoxImplLinux::setInputMode(EditBoxInputMode inputMode)
{
    m_eInputMode = inputMode;
}

void CCEditBoxImplLinux::setInputFlag(EditBoxInputFlag inputFlag)
{
    // Capitalisation and correction belong to a platform keyboard; only secrecy applies here.
    if (inputFlag == kEditBoxInputFlagPassword) m_systemControl->setSecureTextEntry(true);
}

void CCEditBoxImplLinux::setMaxLength(int maxLength)
{
    // A negative value means no limit. Text already in the field is not shortened; the limit is
    // applied when characters change.
    m_nMaxTextLength = maxLength;
}

int CCEditBoxImplLinux::getMaxLength()
{
    return m_nMaxTextLength;
}

void CCEditBoxImplLinux::setReturnType(KeyboardReturnType returnType)
{
    m_eReturnType = returnType;
}

bool CCEditBoxImplLinux::isEditing()
{
    return m_systemControl->isEditing();
}

void CCEditBoxImplLinux::setText(const char* text)
{
    m_systemControl->setText(text);
    // While editing, the field itself shows the text and the labels stay hidden; finishEditing
    // brings them up to date.
    if (m_systemControl->isEditing()) return;
    showIdleText(getText());
    const bool empty = m_systemControl->getText().empty();
    m_pLabel->setVisible(!empty);
    m_pLabelPlaceHolder->setVisible(empty);
}

const char* CCEditBoxImplLinux::getText()
{
    return m_systemControl->getText().c_str();
}

void CCEditBoxImplLinux::setPlaceHolder(const char* text)
{
    m_systemControl->setPlaceholder(text);
    m_pLabelPlaceHolder->setString(text);
}

// Sets the idle label's string and clips it to the box, leaving visibility to the callers. The
// text must not be null, as the password branch walks it to its terminator.
void CCEditBoxImplLinux::showIdleText(const char* text)
{
    if (m_systemControl->isSecureTextEntry()) {
        // One dot per byte: the length shown says nothing of the characters.
        std::string dots;
        // A character that takes two bytes in UTF-8 therefore shows as two dots.
        for (const char* p = text; *p; ++p) dots += kDot;
        m_pLabel->setString(dots.c_str());
    } else {
        m_pLabel->setString(getText());
    }
    // Only the left part of a long text shows.
    CCRect rect = m_pLabel->getTextureRect();
    // A box 200 units wide shows at most 190 units of text; a shorter text keeps its full
    // rectangle.
    const float maxWidth = m_pEditBox->getContentSize().width - kClipMargin;
    if (rect.size.width > maxWidth) {
        rect.size.width = maxWidth;
        m_pLabel->setTextureRect(rect);
    }
}

void CCEditBoxImplLinux::doAnimationWhenKeyboardMove(float duration, float distance)
{
    // An idle box must not raise the view for a keyboard that another field opened. A negative
    // distance means moving back and passes in either state, because editing may have ended by
    // then: for an idle box 120 is dropped and -1 goes through.
    if (!isEditing() && distance >= 0) return;
    if (EAGLView* view = EAGLView::sharedEGLView()) view->doAnimationWhenKeyboardMoveWithDuration(duration, distance);
}

void CCEditBoxImplLinux::openKeyboard()
{
    // The labels go first, or the idle text would be drawn along with the field's own.
    m_pLabel->setVisible(false);
    m_pLabelPlaceHolder->setVisible(false);
    m_systemControl->setVisible(true);
    m_systemControl->becomeFirstResponder();
}

void CCEditBoxImplLinux::closeKeyboard()
{
    // The labels are not touched here; they return through textFieldShouldEndEditing and
    // finishEditing.
    m_systemControl->resignFirstResponder();
}

void CCEditBoxImplLinux::updateNativeFieldPosition()
{
    // Finds the box's bounds in world space, then scales and shifts them by the viewport. World y
    // runs upwards and the frame's y downwards, so the top edge is subtracted from the view
    // height. With height 640, scale 1 and no viewport offset, a box at y 100 that is 40 high
    // lands at 640 - 140 = 500.
    const CCRect rect = CCRectApplyAffineTransform(
        CCRect(0, 0, m_pEditBox->getContentSize().width, m_pEditBox->getContentSize().height),
        m_pEditBox->nodeToWorldTransform());
    CCEGLView* glView = CCEGLView::sharedOpenGLView();
    EAGLView* view = EAGLView::sharedEGLView();
    const float height = view ? static_cast<float>(view->getHeight()) : 0.0f;
    const CCRect& viewPort = glView->getViewPortRect();
    CCPoint screen(rect.origin.x * glView->getScaleX() + viewPort.origin.x,
                   height - ((rect.origin.y + rect.size.height) * glView->getScaleY() + viewPort.origin.y));
    if (m_bInRetinaMode) screen = CCPoint(screen.x / 2, screen.y / 2);
    m_systemControl->setFrameOrigin(screen);
}

void CCEditBoxImplLinux::setPosition(const CCPoint& position)
{
    // The value is only stored, for setAnchorPoint to pass again. The field's place comes from the
    // box's own transform, so the box has to be moved before this call.
    m_obPosition = position;
    updateNativeFieldPosition();
}

void CCEditBoxImplLinux::setVisible(bool /*visible*/) {}

void CCEditBoxImplLinux::setContentSize(const CCSize& size)
{
    m_tContentSize = size;
    m_pLabel->setPosition(CCPoint(kPadding, size.height / 2));
    m_pLabelPlaceHolder->setPosition(CCPoint(kPadding, size.height / 2));
    // The field needs both sizes: the content size in design units for drawing, and the frame size
    // in screen units.
    m_systemControl->setContentSize(size);
    m_systemControl->setFrameSize(toScreen(size));
}

void CCEditBoxImplLinux::setAnchorPoint(const CCPoint& anchorPoint)
{
    m_obAnchorPoint = anchorPoint;
    setPosition(m_obPosition);
}

void CCEditBoxImplLinux::visit() {}

void CCEditBoxImplLinux::onEnter()
{
    // The world transform depends on the box's parents, so the place is worked out again once the
    // box enters a scene.
    updateNativeFieldPosition();
    if (const char* text = getText()) showIdleText(text);
}

void CCEditBoxImplLinux::finishEditing()
{
    m_systemControl->setVisible(false);
    if (!m_systemControl->getText().empty()) {
        m_pLabel->setVisible(true);
        m_pLabelPlaceHolder->setVisible(false);
        showIdleText(getText());
    } else {
        m_pLabel->setVisible(false);
        m_pLabelPlaceHolder->setVisible(true);
    }
}

// The field.

bool CCEditBoxImplLinux::textFieldShouldBeginEditing(LinuxTextField* /*field*/)
{
    EAGLView* view = EAGLView::sharedEGLView();
    // The keyboard is already up for another field. The resend waits for a later pass because
    // doAnimationWhenKeyboardMove drops a raising move while this box is not yet editing.
    if (view && view->isKeyboardShown()) KeyboardShowResender::schedule();
    BoxGuard guard(m_pEditBox);
    if (m_pDelegate) m_pDelegate->editBoxEditingDidBegin(m_pEditBox);
    return true;
}

bool CCEditBoxImplLinux::textFieldShouldChangeCharacters(LinuxTextField* field, int replacedUnits,
                                                         const std::string& replacement)
{
    if (m_nMaxTextLength < 0) return true;
    // Counts the length the text would have after the change. With a limit of 10, replacing 2 of 9
    // units by 3 gives 10 and passes; by 4 gives 11, and the whole replacement is refused, not
    // cut. A character outside the basic plane counts as 2.
    const int length = LinuxTextField::utf16Length(field->getText()) - replacedUnits +
                       LinuxTextField::utf16Length(replacement);
    return length <= m_nMaxTextLength;
}

void CCEditBoxImplLinux::textFieldTextChanged(LinuxTextField* field)
{
    BoxGuard guard(m_pEditBox);
    if (m_pDelegate) m_pDelegate->editBoxTextChanged(m_pEditBox, field->getText());
}

bool CCEditBoxImplLinux::textFieldShouldReturn(LinuxTextField* field)
{
    if (field == m_systemControl) field->resignFirstResponder();
    return false;
}

bool CCEditBoxImplLinux::textFieldShouldEndEditing(LinuxTextField* /*field*/)
{
    // Needed to the end of the function: finishEditing still uses the field and labels after the
    // delegate has run.
    BoxGuard guard(m_pEditBox);
    setText(getText());
    if (m_pDelegate) {
        // Either call may drop the box's last other reference: the guard keeps this alive.
        CCEditBoxDelegate* delegate = m_pDelegate;
        // The local copy sends both calls to the same delegate, even if the first one changes the
        // box's delegate.
        delegate->editBoxEditingDidEnd(m_pEditBox);
        delegate->editBoxReturn(m_pEditBox);
    }
    // Runs after the delegate, so a text it set during those calls is what the label shows.
    finishEditing();
    return true;
}
