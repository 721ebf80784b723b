#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine.h"
#include "support/GLTestContext.h"

// The engine as the application runs it: the GL view in a real (offscreen) window, one design
// unit per pixel, the director on a clock that moves only with frame(), and a running scene.
// Input goes through the window system's queue and the engine's event pump.
class WindowTest : public testing::Test
{
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    void SetUp() override;
    void TearDown() override;

    // Whatever input arrived since the last pass of the event loop.
    static void pump();
    // One frame after the given time, then the input that arrived meanwhile.
    void frame(double seconds = 1.0 / 60);

    // The left mouse button at a point in GL coordinates (origin bottom left).
    void press(float x, float y);
    void moveTo(float x, float y);
    void release(float x, float y);

    EAGLView* eagl = nullptr;
    uint32_t windowId = 0;
    CCEGLView* view = nullptr;
    CCDirector* director = nullptr;
    CCScene* scene = nullptr;
    CCManualClock clock;
};

// Drawn where it stands in the scene: reads pixels and the scissor state while the frame is
// being drawn, before it is presented.
class PixelProbe : public CCNode
{
public:
    struct Sample
    {
        int x;
        int y;
    };

    static PixelProbe* create(std::vector<Sample> samples);

    void draw() override;

    int draws = 0;
    std::vector<GLPixel> pixels;
    bool scissorEnabled = false;
    // x, y, width, height in pixels.
    GLint scissorBox[4] = {};

private:
    explicit PixelProbe(std::vector<Sample> samples) : m_samples(std::move(samples)) {}
    std::vector<Sample> m_samples;
};

// Within a tolerance of one, which rasterisers need for blended colours.
::testing::AssertionResult pixelNear(const GLPixel& actual, const GLPixel& expected, int tolerance = 1);
