#pragma once

#include <cstdint>

// A window with an OpenGL ES 2.0 context: RGBA8 colour, 16-bit depth, no multisampling, drawn
// into framebuffer 0. The GL view builds on it; tests use it without a display through SDL's
// offscreen video driver.
class CCGLWindow
{
public:
    CCGLWindow();
    ~CCGLWindow();
    CCGLWindow(const CCGLWindow&) = delete;
    CCGLWindow& operator=(const CCGLWindow&) = delete;

    // Opens the window (size in screen units), creates the context, makes it current, asks for
    // swap interval 1 and fetches the extension entry points. Returns false, with a log line,
    // when any step fails; the window is then closed again. A window already open is kept.
    bool create(const char* title, int width, int height, bool visible = true, bool resizable = false);
    void destroy();
    bool isOpen() const { return window_ != nullptr; }

    // Size of the default framebuffer in pixels; 0 x 0 while closed.
    void getDrawableSize(int* width, int* height) const;
    int getDrawableWidth() const;
    int getDrawableHeight() const;

    bool makeCurrent();
    // Leaves no context current on this thread: GL calls do nothing until one is made current.
    static void releaseCurrent();
    // Presents the default framebuffer. Does nothing while closed.
    void swapBuffers();
    // Number of presents since the window opened; the frame pacer reads it.
    uint64_t getPresentCount() const { return presentCount_; }
    // When the last present began and ended, in microseconds of the shared clock; 0 before any.
    int64_t getLastPresentBegan() const { return presentBegan_; }
    int64_t getLastPresentEnded() const { return presentEnded_; }
    // True when presenting waits for the display refresh (swap interval 1 took effect on a
    // driver with a real display).
    bool hasVsync() const { return vsync_; }

    // The window's id in the event stream, 0 while closed.
    uint32_t getWindowId() const;

private:
    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    bool videoStarted_ = false;
    bool vsync_ = false;
    uint64_t presentCount_ = 0;
    int64_t presentBegan_ = 0;
    int64_t presentEnded_ = 0;
};
