#include "platform/linux/CCGLWindow.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstring>

#include "core/CCLog.h"
#include "platform/CCGL.h"
#include "platform/linux/CCClock.h"
#include "platform/linux/CCGLExtensions.h"
#include "platform/linux/CCHeapReserve.h"
#include "platform/linux/CCQuitSignal.h"

namespace {

// More than the driver's state copies of the busiest frame (about 3 MB for 140 draws).
constexpr size_t kHeapSpareBytes = 16u << 20;

SDL_Window* asWindow(void* window)
{
    return static_cast<SDL_Window*>(window);
}

// Drivers without a screen accept swap interval 1 but never wait for a refresh.
bool driverHasDisplay()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

// SDL unloads the EGL library with its last GL window, and the GL driver goes with it. Keeping
// both loaded makes reopening cheap and keeps the driver's own allocations attributable to it
// (its leak reports would otherwise point into unmapped code).
void keepGLDriverLoaded()
{
    static void* const egl = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_NODELETE);
    (void)egl;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* path = info->dlpi_name;
            if (path != nullptr &&
                (std::strstr(path, "_dri.so") != nullptr || std::strstr(path, "libgallium") != nullptr)) {
                // Already loaded: this only marks it never to be unloaded.
                dlopen(path, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

}  // namespace

CCGLWindow::CCGLWindow() = default;

CCGLWindow::~CCGLWindow()
{
    destroy();
}

bool CCGLWindow::create(const char* title, int width, int height, bool visible, bool resizable)
{
    if (isOpen()) return true;

    CCQuitSignal::catchSignals();
    // Ask SDL for an ES context through EGL and the ES library, which is what the engine links.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        CCLog("cannot start SDL video: %s", SDL_GetError());
        return false;
    }
    videoStarted_ = true;

    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window = SDL_CreateWindow(title != nullptr ? title : "", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (window == nullptr) {
        CCLog("cannot create window: %s", SDL_GetError());
        destroy();
        return false;
    }
    window_ = window;

    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        CCLog("cannot create OpenGL ES 2.0 context: %s", SDL_GetError());
        destroy();
        return false;
    }
    context_ = context;
    if (SDL_GL_MakeCurrent(window, context) != 0) {
        CCLog("cannot make OpenGL ES context current: %s", SDL_GetError());
        destroy();
        return false;
    }

    keepGLDriverLoaded();
    CCHeapReserve::start(kHeapSpareBytes);
    vsync_ = SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1 && driverHasDisplay();
    presentCount_ = 0;
    presentBegan_ = presentEnded_ = 0;
    CCGLExtensions::load();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void CCGLWindow::destroy()
{
    if (context_ != nullptr) {
        CCGLExtensions::unload();
        if (SDL_GL_GetCurrentContext() == context_) SDL_GL_MakeCurrent(asWindow(window_), nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        context_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(asWindow(window_));
        window_ = nullptr;
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted_ = false;
    }
    vsync_ = false;
}

void CCGLWindow::getDrawableSize(int* width, int* height) const
{
    int w = 0;
    int h = 0;
    if (window_ != nullptr) SDL_GL_GetDrawableSize(asWindow(window_), &w, &h);
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = h;
}

int CCGLWindow::getDrawableWidth() const
{
    int w = 0;
    getDrawableSize(&w, nullptr);
    return w;
}

int CCGLWindow::getDrawableHeight() const
{
    int h = 0;
    getDrawableSize(nullptr, &h);
    return h;
}

bool CCGLWindow::makeCurrent()
{
    if (context_ == nullptr) return false;
    return SDL_GL_MakeCurrent(asWindow(window_), static_cast<SDL_GLContext>(context_)) == 0;
}

void CCGLWindow::releaseCurrent()
{
    if (SDL_GL_GetCurrentContext() != nullptr) SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
}

void CCGLWindow::swapBuffers()
{
    if (window_ == nullptr) return;
    CCClock* clock = CCClock::shared();
    presentBegan_ = clock->now().totalMicroseconds();
    SDL_GL_SwapWindow(asWindow(window_));
    presentEnded_ = clock->now().totalMicroseconds();
    ++presentCount_;
    // Counted in the next frame's work, as it is done on the main thread.
    CCHeapReserve::mapGrowth();
}

uint32_t CCGLWindow::getWindowId() const
{
    return window_ != nullptr ? SDL_GetWindowID(asWindow(window_)) : 0;
}
