#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/CCGL.h"
#include "platform/linux/CCGLWindow.h"

// One RGBA8 pixel as glReadPixels returns it.
struct GLPixel
{
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    bool operator==(const GLPixel& other) const = default;
    // True when every channel differs by at most tolerance (rasterisers round differently).
    bool near(const GLPixel& other, int tolerance) const;
};

static_assert(sizeof(GLPixel) == 4, "read straight into GLPixel arrays");

void PrintTo(const GLPixel& pixel, std::ostream* out);

GLint boundFramebuffer();
// One pixel of the given framebuffer (the window's last frame for 0); the binding is put back.
GLPixel readFramebufferPixel(GLuint framebuffer, int x, int y);

// A real OpenGL ES 2.0 context with no display: a hidden window on SDL's offscreen video
// driver (chosen unless SDL_VIDEODRIVER says otherwise), drawing into framebuffer 0.
// Coordinates are GL's: (0, 0) is the bottom-left pixel.
// The window and its context are kept for the next context of the same size in the process, put
// back to GL's initial state and cleared: making a context costs a small test most of its time
// (the software driver's buffers mapped and unmapped again under the sanitizers).
class GLTestContext
{
public:
    explicit GLTestContext(int width = 128, int height = 96);
    ~GLTestContext();
    GLTestContext(const GLTestContext&) = delete;
    GLTestContext& operator=(const GLTestContext&) = delete;

    bool isReady() const;
    CCGLWindow& window();
    int width() const { return width_; }
    int height() const { return height_; }

    void clear(float r, float g, float b, float a);
    // Both read the picture of the last frame (drawn again first if it was drawn unseen).
    GLPixel readPixel(int x, int y) const;
    // Rows from bottom to top, each left to right: pixel (x + i, y + j) is at [j * w + i].
    std::vector<GLPixel> readRegion(int x, int y, int w, int h) const;

    // A screen test steps hundreds of frames and reads the pixels of a few: between these two
    // calls the director's frame draws into a one-pixel framebuffer, whose draws the test
    // executable's glDrawArrays and glDrawElements leave out (render textures' own draws go on),
    // and the first read after it draws the running scene into the window.
    void beginUnseenFrame();
    void endUnseenFrame();
    // Draws the last frame into the window when it was drawn unseen; whatever reads the window's
    // pixels calls this first.
    static void showLastFrame();
    // The window no longer holds the last frame's picture (something drew parts of it otherwise):
    // whatever reads its pixels next draws the running scene first.
    static void redrawBeforeNextRead();
    // The director's running scene into the bound framebuffer, as its frame draws it, without
    // moving time on.
    static void drawRunningScene();

    // Closes the windows kept for later contexts, for a test that needs SDL's video stopped.
    static void closeKeptWindows();

    struct Kept;

private:
    Kept* kept_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// A test fixture with a fresh context per test; the test fails in SetUp when none can be made.
class GLTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    GLTestContext& gl() { return *context_; }
    GLPixel readPixel(int x, int y) const { return context_->readPixel(x, y); }
    std::vector<GLPixel> readRegion(int x, int y, int w, int h) const
    {
        return context_->readRegion(x, y, w, h);
    }

private:
    std::unique_ptr<GLTestContext> context_;
};
