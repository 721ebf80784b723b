/*
 * Joins an SDL window and its GL ES renderer to the engine: it owns both, fits the engine's GL
 * view to the window, and turns event pump events into layout, touches and text. A new view
 * becomes the shared one once its surface exists, then subscribes to the pump and to the keyboard
 * notifications. Opening or closing the keyboard posts notifications that come back to
 * onUIKeyboardNotification, which converts the frames to design units for the IME dispatcher and
 * sets the flag that keeps touches from the engine.
 */
#include "platform/linux/EAGLView.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "core/CCDirector.h"
#include "core/CCIMEDelegate.h"
#include "core/CCIMEDispatcher.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/CCES2Renderer.h"
#include "platform/linux/CCEventPump.h"
#include "platform/linux/CCGLWindow.h"
#include "platform/linux/CCPlatformDevice.h"
#include "platform/linux/CCPlatformLog.h"
#include "platform/linux/CCPlatformNotificationCenter.h"

const char* const kEAGLColorFormatRGBA8 = "EAGLColorFormatRGBA8";
const char* const kEAGLColorFormatRGB565 = "EAGLColorFormat565";

namespace {

// Not owned: the latest view to initialise sets it, and the destructor clears it only if it still
// points to the view being destroyed.
EAGLView* s_sharedView = nullptr;
// In window points, shared by all views. At 0 the keyboard still posts its notifications, with
// frames of no height.
float s_virtualKeyboardHeight = 0.0f;

// The caret sits this far above the keyboard (the platform's small system font size).
constexpr float kSmallSystemFontSize = 12.0f;
constexpr const char* kWindowTitle = "Brennmar";

enum TouchPhase
{
    kBegan,
    kMoved,
    kEnded,
    kCancelled
};

enum Orientation
{
    kPortrait = 1,
    kLandscapeRight = 3
};

// The window is never rotated, which the arithmetic of later systems assumes; earlier ones
// follow the application's orientation, landscape right.
Orientation interfaceOrientation()
{
    return CCPlatformDevice::getSystemVersion() >= 8.0f ? kPortrait : kLandscapeRight;
}

const char* const kKeyboardNotifications[] = {kCCKeyboardWillShowNotification, kCCKeyboardDidShowNotification,
                                              kCCKeyboardWillHideNotification,
                                              kCCKeyboardDidHideNotification};

CCRect scaled(const CCRect& rect, float sx, float sy)
{
    return CCRect(rect.origin.x * sx, rect.origin.y * sy, rect.size.width * sx, rect.size.height * sy);
}

// A failed init releases the view, which runs the destructor on a half-built object; that is why
// the destructor tests pumpListener_ and keyboardOpen_. A successful view is autoreleased, so a
// caller that keeps it must retain it.
template <typename Init>
EAGLView* makeView(Init init)
{
    auto* view = new EAGLView();
    if (!init(view)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

}  // namespace

EAGLView::EAGLView() = default;

EAGLView::~EAGLView()
{
    if (s_sharedView == this) s_sharedView = nullptr;
    // The pump and the notification centre hold lambdas that capture this, so both registrations
    // must go before the object does.
    if (pumpListener_ != 0) CCEventPump::sharedEventPump()->removeListener(pumpListener_);
    CCPlatformNotificationCenter::defaultCenter()->removeObserver(this);
    if (keyboardOpen_) CCEventPump::sharedEventPump()->stopTextInput();
    keyboardShowNotification_.reset();
}

EAGLView* EAGLView::sharedEGLView()
{
    return s_sharedView;
}

EAGLView* EAGLView::viewWithFrame(const CCRect& frame)
{
    return makeView([&](EAGLView* view) { return view->initWithFrame(frame); });
}

EAGLView* EAGLView::viewWithFrame(const CCRect& frame, const char* format)
{
    return makeView([&](EAGLView* view) { return view->initWithFrame(frame, format); });
}

EAGLView* EAGLView::viewWithFrame(const CCRect& frame, const char* format, GLuint depth)
{
    return makeView(
        [&](EAGLView* view) { return view->initWithFrame(frame, format, depth, false, nullptr, false, 0); });
}

EAGLView* EAGLView::viewWithFrame(const CCRect& frame, const char* format, GLuint depth, bool retained,
                                  void* sharegroup, bool multisampling, unsigned int samples)
{
    return makeView([&](EAGLView* view) {
        return view->initWithFrame(frame, format, depth, retained, sharegroup, multisampling, samples);
    });
}

bool EAGLView::initWithFrame(const CCRect& frame)
{
    return initWithFrame(frame, kEAGLColorFormatRGB565);
}

bool EAGLView::initWithFrame(const CCRect& frame, const char* format)
{
    return initWithFrame(frame, format, 0, false, nullptr, false, 0);
}

bool EAGLView::initWithFrame(const CCRect& frame, const char* format, GLuint depth, bool retained,
                             void* sharegroup, bool multisampling, unsigned int samples)
{
    frame_ = frame;
    isUseUITextField_ = true;
    pixelformat_ = format != nullptr ? format : kEAGLColorFormatRGB565;
    depthFormat_ = depth;
    multiSampling_ = multisampling;
    requestedSamples_ = samples;
    preserveBackbuffer_ = retained;
    markedText_.reset();

    // Nothing is registered or shared before this succeeds, so a failure leaves the earlier shared
    // view in place.
    if (!setupSurfaceWithSharegroup(sharegroup)) return false;

    s_sharedView = this;
    // The engine's GL view lives for the whole process and may have been asked for before this
    // window existed (an edit box laid out off screen does), so it takes each new window's size.
    CCEGLView::sharedOpenGLView()->fitToNewSurface(static_cast<float>(getWidth()),
                                                   static_cast<float>(getHeight()));
    // The resting frame, from which doAnimationWhenKeyboardMoveWithDuration measures each shift.
    originalRect_ = frame_;
    keyboardShowNotification_.reset();

    pumpListener_ = CCEventPump::sharedEventPump()->addListener(
        [this](const CCPlatformEvent& event) { handleEvent(event); });
    for (const char* name : kKeyboardNotifications) {
        CCPlatformNotificationCenter::defaultCenter()->addObserver(
            this, name,
            [this](const CCPlatformNotification& notification) { onUIKeyboardNotification(notification); });
    }
    // The first layout comes with the first pass of the event loop.
    setNeedsLayout();
    return true;
}

// Builds the window first, because the renderer is initialised with it. Both stay in locals until
// both succeed, so a failure leaves renderer_ and layer_ as they were. Moving the unique_ptr does
// not move the window, so the pointer given to the renderer stays valid.
bool EAGLView::setupSurfaceWithSharegroup(void* sharegroup)
{
    auto layer = std::make_unique<CCGLWindow>();
    // Resizable: the scene is fitted into whatever size the window takes.
    if (!layer->create(kWindowTitle, static_cast<int>(frame_.size.width),
                       static_cast<int>(frame_.size.height), true, true)) {
        return false;
    }
    auto renderer = std::make_unique<CCES2Renderer>();
    if (!renderer->initWithDepthFormat(depthFormat_, convertPixelFormat(pixelformat_.c_str()), sharegroup,
                                       multiSampling_, requestedSamples_, layer.get())) {
        return false;
    }
    renderer_ = std::move(renderer);
    layer_ = std::move(layer);

    CCCheckGLError("-[EAGLView setupSurfaceWithSharegroup:]", __LINE__);
    return true;
}

void EAGLView::layoutSubviews()
{
    if (renderer_ != nullptr) {
        renderer_->resizeFromLayer(layer_.get());
        size_ = renderer_->backingSize();
        // A view that is no longer the shared one must not resize the engine's view.
        if (s_sharedView == this) CCEGLView::sharedOpenGLView()->resizeSurface(size_.width, size_.height);
    } else {
        size_ = CCSize();
    }
    // One frame into the resized surface before the next tick.
    CCDirector::sharedDirector()->drawScene();
}

// Asks for a layout by queueing the event a real resize would cause, so layoutSubviews runs later
// from the event loop and not inside the caller. The window id marks which window it is for.
void EAGLView::setNeedsLayout()
{
    if (layer_ == nullptr) return;
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    event.window.windowID = layer_->getWindowId();
    SDL_PushEvent(&event);
}

void EAGLView::swapBuffers()
{
    if (layer_ != nullptr) layer_->swapBuffers();
}

void EAGLView::removeFromSuperview()
{
    if (layer_ != nullptr && layer_->isOpen()) SDL_HideWindow(SDL_GetWindowFromID(layer_->getWindowId()));
}

// Size in window points, read from SDL each time; 0 by 0 when there is no open window.
CCSize EAGLView::getBounds()
{
    int w = 0;
    int h = 0;
    if (layer_ != nullptr && layer_->isOpen())
        SDL_GetWindowSize(SDL_GetWindowFromID(layer_->getWindowId()), &w, &h);
    return CCSize(static_cast<float>(w), static_cast<float>(h));
}

// Pixels per window point: a window 800 points wide with a drawable of 1600 pixels gives 2. The
// width test avoids dividing by 0 when the window is closed, and 1 is returned instead.
float EAGLView::getContentScaleFactor()
{
    const CCSize bounds = getBounds();
    if (bounds.width <= 0.0f || layer_ == nullptr) return 1.0f;
    return static_cast<float>(layer_->getDrawableWidth()) / bounds.width;
}

// Width in pixels: 800 points at a factor of 2 give 1600. getHeight uses the same factor, which is
// derived from the widths alone.
int EAGLView::getWidth()
{
    return static_cast<int>(getBounds().width * getContentScaleFactor());
}

int EAGLView::getHeight()
{
    return static_cast<int>(getBounds().height * getContentScaleFactor());
}

CCGLWindow* EAGLView::context()
{
    return renderer_ != nullptr ? renderer_->context() : nullptr;
}

const CCPlatformNotification* EAGLView::keyboardShowNotification() const
{
    return keyboardShowNotification_.get();
}

void EAGLView::setKeyboardShowNotification(const CCPlatformNotification* notification)
{
    keyboardShowNotification_ =
        notification != nullptr ? std::make_unique<CCPlatformNotification>(*notification) : nullptr;
}

GLenum EAGLView::convertPixelFormat(const char* format)
{
    if (format != nullptr && std::strcmp(format, kEAGLColorFormatRGB565) == 0) return GL_RGB565;
    return GL_RGBA8_OES;
}

// Scales by the ratio of backing size to window size: with 800 points across 1600 pixels, x = 100
// becomes 200. The window must be open, as its bounds are the divisor.
CCPoint EAGLView::convertPointFromViewToSurface(const CCPoint& point)
{
    const CCSize bounds = getBounds();
    return CCPoint(point.x / bounds.width * size_.width, point.y / bounds.height * size_.height);
}

CCRect EAGLView::convertRectFromViewToSurface(const CCRect& rect)
{
    const CCSize bounds = getBounds();
    return scaled(rect, size_.width / bounds.width, size_.height / bounds.height);
}

void EAGLView::handleEvent(const CCPlatformEvent& event)
{
    const EAGLTouch touch = {event.touchId, CCPoint(event.x, event.y)};
    switch (event.type) {
        case CCPlatformEventType::WindowSizeChanged:
            layoutSubviews();
            break;
        case CCPlatformEventType::TouchBegan:
            touchesBegan(&touch, 1);
            break;
        case CCPlatformEventType::TouchMoved:
            touchesMoved(&touch, 1);
            break;
        case CCPlatformEventType::TouchEnded:
            touchesEnded(&touch, 1);
            break;
        case CCPlatformEventType::TextInput:
            // Text, composition and editing keys share one rule: the subview that is first
            // responder gets them, otherwise the view itself if it is first responder, and
            // otherwise they are dropped.
            if (EAGLSubview* field = firstResponderSubview()) {
                field->insertText(event.text.c_str());
            } else if (isFirstResponder_) {
                insertText(event.text.c_str());
            }
            break;
        case CCPlatformEventType::TextEditing:
            if (EAGLSubview* field = firstResponderSubview()) {
                field->setMarkedText(event.text.c_str());
            } else if (isFirstResponder_) {
                setMarkedText(event.text.c_str());
            }
            break;
        case CCPlatformEventType::KeyBackspace:
            if (EAGLSubview* field = firstResponderSubview()) {
                field->deleteBackward();
            } else if (isFirstResponder_) {
                deleteBackward();
            }
            break;
        case CCPlatformEventType::KeyReturn:
            if (EAGLSubview* field = firstResponderSubview()) {
                field->insertText("\n");
            } else if (isFirstResponder_) {
                insertText("\n");
            }
            break;
        default:
            break;
    }
}

void EAGLView::touchesBegan(const EAGLTouch* touches, int count)
{
    forwardTouches(touches, count, kBegan);
}
void EAGLView::touchesMoved(const EAGLTouch* touches, int count)
{
    forwardTouches(touches, count, kMoved);
}
void EAGLView::touchesEnded(const EAGLTouch* touches, int count)
{
    forwardTouches(touches, count, kEnded);
}
void EAGLView::touchesCancelled(const EAGLTouch* touches, int count)
{
    forwardTouches(touches, count, kCancelled);
}

void EAGLView::forwardTouches(const EAGLTouch* touches, int count, int phase)
{
    // While the keyboard is up the engine sees no touch: one that starts only ends the edit, the
    // field keeping its text, and the keyboard closes.
    if (isKeyboardShown_) {
        if (phase == kBegan) handleTouchesAfterKeyboardShow();
        return;
    }

    int64_t ids[kMaxTouchesPerEvent] = {};
    float xs[kMaxTouchesPerEvent] = {};
    float ys[kMaxTouchesPerEvent] = {};
    // Keeps the loop inside the fixed arrays: touches beyond kMaxTouchesPerEvent are dropped, and
    // a negative count becomes 0.
    const int n = std::clamp(count, 0, kMaxTouchesPerEvent);
    for (int i = 0; i < n; ++i) {
        ids[i] = touches[i].identity;
        xs[i] = touches[i].location.x;
        ys[i] = touches[i].location.y;
    }

    CCEGLView* view = CCEGLView::sharedOpenGLView();
    switch (phase) {
        case kBegan:
            view->handleTouchesBegin(n, ids, xs, ys);
            break;
        case kMoved:
            view->handleTouchesMove(n, ids, xs, ys);
            break;
        case kEnded:
            view->handleTouchesEnd(n, ids, xs, ys);
            break;
        default:
            view->handleTouchesCancel(n, ids, xs, ys);
            break;
    }
}

void EAGLView::handleTouchesAfterKeyboardShow()
{
    for (EAGLSubview* subview : subviews_) {
        if (subview->isFirstResponder()) {
            subview->resignFirstResponder();
            // Leaving at once also keeps the loop valid if resigning makes the field remove itself
            // from subviews_.
            break;
        }
    }
}

EAGLSubview* EAGLView::firstResponderSubview()
{
    for (EAGLSubview* subview : subviews_) {
        if (subview->isFirstResponder()) return subview;
    }
    return nullptr;
}

// Keeps a plain pointer without retaining it, so a field must be removed before it is destroyed.
// Null and duplicates are ignored.
void EAGLView::addSubview(EAGLSubview* subview)
{
    if (subview != nullptr && std::find(subviews_.begin(), subviews_.end(), subview) == subviews_.end()) {
        subviews_.push_back(subview);
    }
}

void EAGLView::removeSubview(EAGLSubview* subview)
{
    subviews_.erase(std::remove(subviews_.begin(), subviews_.end(), subview), subviews_.end());
}

void EAGLView::setVirtualKeyboardHeight(float height)
{
    s_virtualKeyboardHeight = std::max(height, 0.0f);
}

float EAGLView::getVirtualKeyboardHeight()
{
    return s_virtualKeyboardHeight;
}

// Does nothing while the keyboard is open, so each opening posts one pair of will-show and
// did-show. The flag is set before posting, so an observer that calls back in finds the keyboard
// already open.
void EAGLView::openKeyboard()
{
    if (keyboardOpen_) return;
    keyboardOpen_ = true;
    CCEventPump::sharedEventPump()->startTextInput();
    postKeyboardMove(true);
}

void EAGLView::closeKeyboard()
{
    if (!keyboardOpen_) return;
    keyboardOpen_ = false;
    CCEventPump::sharedEventPump()->stopTextInput();
    postKeyboardMove(false);
}

// The keyboard rises from below the window's bottom edge to rest on it, and sinks back.
void EAGLView::postKeyboardMove(bool rising)
{
    const CCSize bounds = getBounds();
    // In window points, with y growing downwards. For a window 640 high and a keyboard of 200,
    // hidden starts at y = 640 and shown at y = 440.
    const CCRect hidden(0, bounds.height, bounds.width, s_virtualKeyboardHeight);
    const CCRect shown(0, bounds.height - s_virtualKeyboardHeight, bounds.width, s_virtualKeyboardHeight);
    const EAGLKeyboardFrames frames =
        rising ? EAGLKeyboardFrames{hidden, shown, 0.0} : EAGLKeyboardFrames{shown, hidden, 0.0};
    CCPlatformNotificationCenter* center = CCPlatformNotificationCenter::defaultCenter();
    center->postNotification(rising ? kCCKeyboardWillShowNotification : kCCKeyboardWillHideNotification,
                             frames);
    center->postNotification(rising ? kCCKeyboardDidShowNotification : kCCKeyboardDidHideNotification,
                             frames);
}

// Takes the frames from window points to view points, then to upward y, surface pixels and design
// units. Each step works on the result of the one before, so their order matters.
void EAGLView::onUIKeyboardNotification(const CCPlatformNotification& notification)
{
    // The pointer form of any_cast returns null for another type or an empty userInfo, so such a
    // notification is handled with default frames and throws nothing.
    const auto* frames = std::any_cast<EAGLKeyboardFrames>(&notification.userInfo);
    const EAGLKeyboardFrames given = frames != nullptr ? *frames : EAGLKeyboardFrames{};

    // Window coordinates into the view's, which moves while the keyboard is up.
    CCRect begin = given.begin;
    CCRect end = given.end;
    begin.origin = CCPoint(begin.origin.x - frame_.origin.x, begin.origin.y - frame_.origin.y);
    end.origin = CCPoint(end.origin.x - frame_.origin.x, end.origin.y - frame_.origin.y);
    const float W = frame_.size.width;
    float H = frame_.size.height;

    // Into the engine's axes: y grows upwards.
    if (interfaceOrientation() == kPortrait) {
        // With H = 640, a shown keyboard at y = 440 and 200 high gets 640 - 440 - 200 = 0, resting
        // on the bottom edge; the hidden one at y = 640 gets -200, just below it.
        begin.origin.y = H - begin.origin.y - begin.size.height;
        end.origin.y = H - end.origin.y - end.size.height;
    } else {
        // Swaps x with y and width with height; the height used further down then becomes the
        // view's width.
        for (CCRect* rect : {&begin, &end}) {
            *rect = CCRect(rect->origin.y, rect->origin.x, rect->size.height, rect->size.width);
        }
        H = W;
    }

    // Points to surface pixels.
    const float pixels = getContentScaleFactor();
    begin = scaled(begin, pixels, pixels);
    end = scaled(end, pixels, pixels);

    CCEGLView* view = CCEGLView::sharedOpenGLView();
    const float offset = view->getViewPortRect().origin.y;
    // A negative origin means the viewport reaches below the surface. At -40, a shown keyboard 200
    // pixels high becomes 240, so its top edge is measured from the viewport's bottom.
    if (offset < 0.0f) {
        begin.origin.y += offset;
        begin.size.height -= offset;
        end.size.height -= offset;
    }

    // Surface pixels to design units.
    CCKeyboardNotificationInfo info;
    info.begin = scaled(begin, 1.0f / view->getScaleX(), 1.0f / view->getScaleY());
    info.end = scaled(end, 1.0f / view->getScaleX(), 1.0f / view->getScaleY());
    info.duration = static_cast<float>(given.duration);

    CCIMEDispatcher* dispatcher = CCIMEDispatcher::sharedDispatcher();
    if (notification.name == kCCKeyboardWillShowNotification) {
        setKeyboardShowNotification(&notification);
        dispatcher->dispatchKeyboardWillShow(info);
    } else if (notification.name == kCCKeyboardDidShowNotification) {
        dispatcher->dispatchKeyboardDidShow(info);
        caretRect_ = info.end;
        caretRect_.origin.y = H - (info.end.origin.y + info.end.size.height + kSmallSystemFontSize);
        caretRect_.size.height = 0;
        // From here forwardTouches withholds touches from the engine, until the did-hide branch
        // clears the flag.
        isKeyboardShown_ = true;
    } else if (notification.name == kCCKeyboardWillHideNotification) {
        dispatcher->dispatchKeyboardWillHide(info);
    } else if (notification.name == kCCKeyboardDidHideNotification) {
        caretRect_ = CCRect();
        dispatcher->dispatchKeyboardDidHide(info);
        isKeyboardShown_ = false;
    }
}

void EAGLView::doAnimationWhenKeyboardMoveWithDuration(float /*duration*/, float distance)
{
    // Design units to window points; the move takes effect at once.
    const float moved =
        std::max(distance, 0.0f) * CCEGLView::sharedOpenGLView()->getScaleY() / getContentScaleFactor();
    // Starts from the resting frame, so shifts do not add up and a distance of 0 puts the frame
    // back. A distance of 100 at a vertical scale of 2 and 1 pixel per point moves it up 200
    // points. Later keyboard conversions subtract the new origin.
    frame_ = originalRect_;
    frame_.origin.y -= moved;
}

// Replays the last will-show notification. An edit that passes to another field with the keyboard
// open needs this, because openKeyboard then posts nothing. Has no effect until a first will-show
// has been stored.
void EAGLView::doAnimationWhenAnotherEditBeClicked()
{
    if (keyboardShowNotification_ == nullptr) return;
    // A copy: handling the notification replaces the stored one.
    const CCPlatformNotification again = *keyboardShowNotification_;
    CCPlatformNotificationCenter::defaultCenter()->postNotification(again);
}

bool EAGLView::canBecomeFirstResponder()
{
    // Asking has a side effect: text still being composed is discarded.
    markedText_.reset();
    return !isUseUITextField_;
}

bool EAGLView::becomeFirstResponder()
{
    // Must come before the check, as canBecomeFirstResponder answers with the opposite of this
    // flag, which initWithFrame sets to true.
    isUseUITextField_ = false;
    if (!canBecomeFirstResponder()) return false;
    isFirstResponder_ = true;
    openKeyboard();
    return true;
}

bool EAGLView::resignFirstResponder()
{
    // Restored even if the view was not first responder, so canBecomeFirstResponder refuses again
    // until the next becomeFirstResponder.
    isUseUITextField_ = true;
    if (!isFirstResponder_) return false;
    isFirstResponder_ = false;
    closeKeyboard();
    return true;
}

// Committed text replaces a composition, so the marked text goes first, even when text is null.
// The length passed on counts bytes, not characters: "é" in UTF-8 counts as 2.
void EAGLView::insertText(const char* text)
{
    markedText_.reset();
    if (text == nullptr) return;
    CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(text, static_cast<int>(std::strlen(text)));
}

void EAGLView::deleteBackward()
{
    markedText_.reset();
    CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
}

// The composition is only held here; the dispatcher gets it when unmarkText commits it.
void EAGLView::setMarkedText(const char* text)
{
    if (text == nullptr) {
        markedText_.reset();
    } else {
        markedText_ = text;
    }
}

void EAGLView::unmarkText()
{
    if (!markedText_) return;
    // Moved out and cleared before dispatching, so a handler that calls back into the view finds
    // no marked text to commit a second time. The reset is needed because moving from the string
    // leaves the optional engaged.
    const std::string text = std::move(*markedText_);
    markedText_.reset();
    CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(text.c_str(), static_cast<int>(text.size()));
}
