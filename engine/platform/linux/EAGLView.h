#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CCObject.h"
#include "core/math/CCGeometry.h"
#include "platform/CCGL.h"

class CCES2Renderer;
class CCGLWindow;
struct CCPlatformEvent;
struct CCPlatformNotification;

// Colour formats of the surface, by name.
extern const char* const kEAGLColorFormatRGBA8;
extern const char* const kEAGLColorFormatRGB565;

// One finger as the platform reports it: an identity kept for the finger's whole life, and its
// position on the surface in pixels, origin top-left.
struct EAGLTouch
{
    // SDL's finger id, whole: ids may differ only above bit 31.
    int64_t identity;
    CCPoint location;
};

// Keyboard movements, posted on the platform notification centre.
constexpr const char* kCCKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
constexpr const char* kCCKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
constexpr const char* kCCKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
constexpr const char* kCCKeyboardDidHideNotification = "UIKeyboardDidHideNotification";

// The user info of a keyboard notification: where the keyboard starts and ends, in window
// points (origin top-left), and how long it moves.
struct EAGLKeyboardFrames
{
    CCRect begin;
    CCRect end;
    double duration = 0.0;
};

// A native control laid over the GL view: the edit box's text field.
class EAGLSubview
{
public:
    virtual ~EAGLSubview() = default;
    virtual bool isFirstResponder() = 0;
    // Gives the keyboard up.
    virtual void resignFirstResponder() = 0;
    // Typed while this control has the keyboard; "\n" is the return key.
    virtual void insertText(const char* /*text*/) {}
    virtual void deleteBackward() {}
    // Text being composed, not typed yet.
    virtual void setMarkedText(const char* /*text*/) {}
};

// The one window the engine draws into, and the source of touches, typed text and keyboard
// movements. Its window (the layer) carries an OpenGL ES 2.0 context; the renderer reads the
// surface size back whenever the window is laid out, and a frame is drawn at once after that.
// Events reach it from the shared event pump, keyboard movements from the platform
// notification centre.
class EAGLView : public CCObject
{
public:
    // Most touches forwarded from one event.
    static constexpr int kMaxTouchesPerEvent = 10;

    EAGLView();
    ~EAGLView() override;

    // Null before the first successful initialisation.
    static EAGLView* sharedEGLView();

    // Each makes, initialises and autoreleases a view; null when the surface cannot be made.
    // Defaults: RGB565, no depth, no retained backing, no share group, no multisampling.
    static EAGLView* viewWithFrame(const CCRect& frame);
    static EAGLView* viewWithFrame(const CCRect& frame, const char* format);
    static EAGLView* viewWithFrame(const CCRect& frame, const char* format, GLuint depth);
    static EAGLView* viewWithFrame(const CCRect& frame, const char* format, GLuint depth, bool retained,
                                   void* sharegroup, bool multisampling, unsigned int samples);

    // The frame's size is the window's size in screen units. False when no window with a GL
    // context can be made; the view is then not the shared view.
    bool initWithFrame(const CCRect& frame);
    bool initWithFrame(const CCRect& frame, const char* format);
    bool initWithFrame(const CCRect& frame, const char* format, GLuint depth, bool retained, void* sharegroup,
                       bool multisampling, unsigned int samples);

    bool setupSurfaceWithSharegroup(void* sharegroup);
    // Rebuilds the surface from the window, then draws a frame at once.
    void layoutSubviews();
    // Lays the view out again on the next pass of the event loop.
    void setNeedsLayout();
    void swapBuffers();
    // The view leaves the screen: the window is hidden.
    void removeFromSuperview();

    // One event of the pump: touches, typed text while the view has the keyboard, and layout
    // when the window's size changes.
    void handleEvent(const CCPlatformEvent& event);

    // The surface in pixels: the window's size times the content scale factor.
    int getWidth();
    int getHeight();
    // Pixels per screen unit of the window.
    float getContentScaleFactor();
    // The view's frame in window points: the rest position, moved while the keyboard is up.
    const CCRect& getFrame() const { return frame_; }
    // The window's size in screen units.
    CCSize getBounds();

    const CCSize& surfaceSize() const { return size_; }
    const std::string& pixelFormat() const { return pixelformat_; }
    GLuint depthFormat() const { return depthFormat_; }
    CCGLWindow* context();
    CCES2Renderer* renderer() { return renderer_.get(); }
    bool multiSampling() const { return multiSampling_; }
    void setMultiSampling(bool multiSampling) { multiSampling_ = multiSampling; }
    bool isKeyboardShown() const { return isKeyboardShown_; }
    // The last keyboard-will-show; null before the first.
    const CCPlatformNotification* keyboardShowNotification() const;
    void setKeyboardShowNotification(const CCPlatformNotification* notification);

    // GL_RGB565 for "EAGLColorFormat565", GL_RGBA8_OES for anything else.
    static GLenum convertPixelFormat(const char* format);
    CCPoint convertPointFromViewToSurface(const CCPoint& point);
    CCRect convertRectFromViewToSurface(const CCRect& rect);

    // Touches of one event, in pixels; at most the first ten are forwarded. While the keyboard is shown
    // nothing is forwarded, and a touch that begins closes a native text field's keyboard.
    void touchesBegan(const EAGLTouch* touches, int count);
    void touchesMoved(const EAGLTouch* touches, int count);
    void touchesEnded(const EAGLTouch* touches, int count);
    void touchesCancelled(const EAGLTouch* touches, int count);
    void handleTouchesAfterKeyboardShow();

    // Native controls over the view, in the order they were added.
    void addSubview(EAGLSubview* subview);
    void removeSubview(EAGLSubview* subview);

    // The keyboard: text input starts, and will-show and did-show are posted; or it ends, with
    // will-hide and did-hide. Opening an open keyboard or closing a closed one does nothing.
    void openKeyboard();
    void closeKeyboard();
    // The keyboard's height in points (none by default: no keyboard covers the window).
    static void setVirtualKeyboardHeight(float height);
    static float getVirtualKeyboardHeight();

    // Turns a keyboard movement into design coordinates for the text-input dispatcher.
    void onUIKeyboardNotification(const CCPlatformNotification& notification);
    // Moves the view up by distance design units from its rest frame; 0 or less returns it.
    void doAnimationWhenKeyboardMoveWithDuration(float duration, float distance);
    // Sends the last keyboard-will-show again, so a newly focused edit box sees the keyboard.
    void doAnimationWhenAnotherEditBeClicked();

    // The engine's own text input: the view takes the keyboard only when asked through
    // becomeFirstResponder.
    bool canBecomeFirstResponder();
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const { return isFirstResponder_; }
    void insertText(const char* text);
    void deleteBackward();
    // Text being composed is kept, not dispatched, until it is unmarked or replaced.
    void setMarkedText(const char* text);
    void unmarkText();
    bool hasText() { return false; }
    const CCRect& caretRect() const { return caretRect_; }
    // The native control that has the keyboard, if any: typed text goes there.
    EAGLSubview* firstResponderSubview();

private:
    void forwardTouches(const EAGLTouch* touches, int count, int phase);
    void postKeyboardMove(bool rising);

    std::unique_ptr<CCGLWindow> layer_;
    std::unique_ptr<CCES2Renderer> renderer_;
    std::string pixelformat_;
    GLuint depthFormat_ = 0;
    bool preserveBackbuffer_ = false;
    bool multiSampling_ = false;
    unsigned int requestedSamples_ = 0;
    CCSize size_;
    bool isUseUITextField_ = true;
    std::optional<std::string> markedText_;
    CCRect caretRect_;
    CCRect originalRect_;
    CCRect frame_;
    std::unique_ptr<CCPlatformNotification> keyboardShowNotification_;
    bool isKeyboardShown_ = false;
    bool isFirstResponder_ = false;
    bool keyboardOpen_ = false;
    std::vector<EAGLSubview*> subviews_;
    int pumpListener_ = 0;
};
