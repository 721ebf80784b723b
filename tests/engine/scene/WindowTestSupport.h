#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "engine.h"

// The engine as the application runs it: the GL view in a real (offscreen) window attached to the
// director, with a running scene. Input goes through SDL's queue and the event pump. The design
// size is the window's size in pixels; GL y grows upwards, window y downwards.
class SceneWindowTest : public testing::Test
{
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    void SetUp() override;
    // Ends the director (which forgets the view) and closes the window.
    void TearDown() override;

    // Whatever arrived since the last pass of the event loop.
    static void pump();
    // One frame, then the events that arrived before the next.
    void frame();

    EAGLView* eagl = nullptr;
    uint32_t windowId = 0;
    CCDirector* director = nullptr;
    CCScene* scene = nullptr;
};
