/*
 * Exercises the window's GL surface, its present count and the loaded GL extensions by drawing and
 * reading state back. The first group runs on the GL test fixture, whose window can be shared
 * between tests, so counts are compared with a starting value. The extension test drops the loaded
 * functions and checks the fallback answers. The last group closes the kept windows first and then
 * opens its own, to follow a window through failure, closing and reopening.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/linux/CCGLExtensions.h"
#include "support/GLTestContext.h"

namespace {

const GLPixel kRed{255, 0, 0, 255};
const GLPixel kBlue{0, 0, 255, 255};

// A failed query leaves the variable alone, so -1 shows up as a failure where 0 could pass for a
// real answer.
GLint getInteger(GLenum name)
{
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

using CCGLWindowTest = GLTest;

TEST_F(CCGLWindowTest, ContextHasTheRequestedSurface)
{
    EXPECT_EQ(gl().width(), 128);
    EXPECT_EQ(gl().height(), 96);
    EXPECT_EQ(gl().window().getDrawableWidth(), 128);
    EXPECT_EQ(gl().window().getDrawableHeight(), 96);
    // Binding 0 is the window's own framebuffer, so the bit depths below describe the window and
    // not an offscreen target.
    EXPECT_EQ(getInteger(GL_FRAMEBUFFER_BINDING), 0);
    EXPECT_EQ(getInteger(GL_RED_BITS), 8);
    EXPECT_EQ(getInteger(GL_GREEN_BITS), 8);
    EXPECT_EQ(getInteger(GL_BLUE_BITS), 8);
    EXPECT_EQ(getInteger(GL_ALPHA_BITS), 8);
    EXPECT_EQ(getInteger(GL_DEPTH_BITS), 16);
    EXPECT_EQ(getInteger(GL_SAMPLE_BUFFERS), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(CCGLWindowTest, ClearedColourReadsBack)
{
    gl().clear(1, 0, 0, 1);
    // Opposite corners, 0, 0 and 127, 95, show that the clear reached the whole 128 by 96 surface.
    EXPECT_EQ(readPixel(0, 0), kRed);
    EXPECT_EQ(readPixel(127, 95), kRed);

    // Blue over the lower-left quarter only: the region read must keep rows bottom-up.
    glEnable(GL_SCISSOR_TEST);
    // The scissor box limits glClear too. It is switched off again afterwards so that later clears
    // are not cut to this quarter.
    glScissor(0, 0, 64, 48);
    gl().clear(0, 0, 1, 1);
    glDisable(GL_SCISSOR_TEST);

    // The 4 by 4 block straddles the corner of the blue quarter at 64, 48: only columns 62 and 63
    // in rows 46 and 47 are blue. With rows upside down, the blue would turn up at j = 2 and 3.
    const std::vector<GLPixel> region = readRegion(62, 46, 4, 4);
    ASSERT_EQ(region.size(), 16u);
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            const bool inside = 62 + i < 64 && 46 + j < 48;
            EXPECT_EQ(region[j * 4 + i], inside ? kBlue : kRed) << "at " << 62 + i << ", " << 46 + j;
        }
    }
    // The pixel is pure blue, so the first colour is off by 2 at most and passes a tolerance of 2;
    // the second is off by 5 in red and must fail.
    EXPECT_TRUE(readPixel(10, 10).near(GLPixel{2, 0, 253, 255}, 2));
    EXPECT_FALSE(readPixel(10, 10).near(GLPixel{5, 0, 255, 255}, 2));
}

TEST_F(CCGLWindowTest, SwapCountsPresents)
{
    // The window may have served an earlier test: its count goes on from there.
    const uint64_t before = gl().window().getPresentCount();
    gl().window().swapBuffers();
    gl().window().swapBuffers();
    EXPECT_EQ(gl().window().getPresentCount(), before + 2);
    // The offscreen driver has no refresh to wait for.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && std::string(driver) == "offscreen") {
        EXPECT_FALSE(gl().window().hasVsync());
    }
}

TEST_F(CCGLWindowTest, VertexArrayObjectsWork)
{
    ASSERT_TRUE(CCGLExtensions::hasVertexArrayObject());
    GLuint vao = 0;
    glGenVertexArraysOES(1, &vao);
    ASSERT_NE(vao, 0u);
    glBindVertexArrayOES(vao);
    EXPECT_EQ(glIsVertexArrayOES(vao), GL_TRUE);

    // Attribute state belongs to the bound array object: array 0 off again after rebinding 0.
    glEnableVertexAttribArray(0);
    glBindVertexArrayOES(0);
    GLint enabled = -1;
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, 0);
    // Binding the array again must bring its enabled flag back, which shows the state was kept and
    // not just cleared.
    glBindVertexArrayOES(vao);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, 1);

    glBindVertexArrayOES(0);
    glDeleteVertexArraysOES(1, &vao);
    EXPECT_EQ(glIsVertexArrayOES(vao), GL_FALSE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(CCGLWindowTest, MappedBufferTakesWrites)
{
    ASSERT_TRUE(CCGLExtensions::hasMapBuffer());
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, 16, nullptr, GL_DYNAMIC_DRAW);
    auto* bytes = static_cast<unsigned char*>(glMapBufferOES(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES));
    ASSERT_NE(bytes, nullptr);
    void* pointer = nullptr;
    glGetBufferPointervOES(GL_ARRAY_BUFFER, GL_BUFFER_MAP_POINTER_OES, &pointer);
    EXPECT_EQ(pointer, bytes);
    // The mapping is write-only, so the bytes are written but not read back through the pointer.
    for (int i = 0; i < 16; ++i) bytes[i] = static_cast<unsigned char>(i);
    // GL_TRUE means the buffer's contents stayed intact while it was mapped.
    EXPECT_EQ(glUnmapBufferOES(GL_ARRAY_BUFFER), GL_TRUE);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(1, &buffer);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(CCGLExtensionsTest, CallsWithoutAContextAreHarmless)
{
    CCGLExtensions::unload();
    EXPECT_FALSE(CCGLExtensions::hasVertexArrayObject());
    // Starting at 7 shows that the call itself wrote the zeros; the non-null pointer further down
    // serves the same purpose.
    GLuint names[2] = {7, 7};
    glGenVertexArraysOES(2, names);
    EXPECT_EQ(names[0], 0u);
    EXPECT_EQ(names[1], 0u);
    glBindVertexArrayOES(1);
    EXPECT_EQ(glMapBufferOES(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES), nullptr);
    EXPECT_EQ(glUnmapBufferOES(GL_ARRAY_BUFFER), GL_FALSE);
    void* pointer = &names;
    glGetBufferPointervOES(GL_ARRAY_BUFFER, GL_BUFFER_MAP_POINTER_OES, &pointer);
    EXPECT_EQ(pointer, nullptr);
}

// Windows of their own, with SDL's video stopped between them.
class CCGLWindowLifeTest : public testing::Test
{
protected:
    // SDL reads the driver name when its video starts. A window kept from an earlier test would
    // hold video running, and the name set by a test here would have no effect.
    void SetUp() override { GLTestContext::closeKeptWindows(); }
};

TEST_F(CCGLWindowLifeTest, ClosedWindowAnswersZeroAndCanReopen)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    CCGLWindow window;
    EXPECT_FALSE(window.isOpen());
    EXPECT_EQ(window.getDrawableWidth(), 0);
    EXPECT_FALSE(window.makeCurrent());
    // Presenting on a closed window must neither fail nor raise the count.
    window.swapBuffers();
    EXPECT_EQ(window.getPresentCount(), 0u);

    ASSERT_TRUE(window.create("a", 32, 16, false));
    EXPECT_NE(window.getWindowId(), 0u);
    window.destroy();
    EXPECT_FALSE(window.isOpen());
    // Closing the window also unloads the extensions, and the second create has to load them
    // again.
    EXPECT_FALSE(CCGLExtensions::hasVertexArrayObject());

    // The new size differs from the first, so a width or height left over from window a would be
    // noticed.
    ASSERT_TRUE(window.create("b", 20, 10, false));
    EXPECT_EQ(window.getDrawableWidth(), 20);
    EXPECT_EQ(window.getDrawableHeight(), 10);
    EXPECT_TRUE(CCGLExtensions::hasVertexArrayObject());
}

TEST_F(CCGLWindowLifeTest, FailureIsLoggedAndLeavesTheWindowClosed)
{
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    // The value is copied because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    CCGLWindow window;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(window.create("x", 32, 32, false));
    const std::string log = testing::internal::GetCapturedStdout();
    // The environment is restored before the checks, so later tests get their driver back whatever
    // the outcome. A variable that was unset is removed again, not set to an empty string.
    if (previous != nullptr) {
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves SDL's own message open.
    EXPECT_EQ(log.rfind("Engine: cannot start SDL video: ", 0), 0u) << log;
    EXPECT_FALSE(window.isOpen());
    EXPECT_EQ(window.getDrawableWidth(), 0);
    EXPECT_FALSE(window.hasVsync());
}

}  // namespace
