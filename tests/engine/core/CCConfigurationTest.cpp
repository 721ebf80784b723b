#include "core/CCConfiguration.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/GLTestContext.h"

namespace {

std::string glText(GLenum name)
{
    return reinterpret_cast<const char*>(glGetString(name));
}

TEST(ConfigurationTest, ServesItsOwnEntriesAndDefaultsBeforeAnyGL)
{
    CCConfiguration* config = CCConfiguration::sharedConfiguration();
    EXPECT_EQ(CCConfiguration::sharedConfiguration(), config);

    // Settings nothing stores fall back to the caller's defaults.
    EXPECT_EQ(config->getNumber("engine.fps", 60), 60);
    EXPECT_STREQ(config->getCString("engine.gl.projection", "3d"), "3d");
    EXPECT_FALSE(config->getBool("engine.display_fps", false));

    EXPECT_STREQ(config->getCString("engine.version", nullptr), "1.0");
    EXPECT_TRUE(config->getBool("engine.compiled_with_gl_state_cache", false));
    EXPECT_FALSE(config->getBool("engine.compiled_with_profiler", true));
    // Values of another type: a bool read as text gives the default; text read as a number or
    // a bool is converted.
    EXPECT_STREQ(config->getCString("engine.compiled_with_gl_state_cache", "fallback"), "fallback");
    EXPECT_EQ(config->getNumber("engine.version", 0), 1.0);
    EXPECT_EQ(config->getNumber("engine.compiled_with_profiler", 5), 5);

    // Nothing is known of the GL until it is gathered.
    EXPECT_EQ(config->getMaxTextureSize(), 0);
    EXPECT_FALSE(config->supportsNPOT());
    EXPECT_FALSE(config->supportsBGRA8888());
    EXPECT_FALSE(config->checkForGLExtension("vertex_array_object"));
    CCConfiguration::purgeConfiguration();
}

using ConfigurationGLTest = GLTest;

TEST_F(ConfigurationGLTest, GathersWhatTheDriverReports)
{
    CCConfiguration* config = CCConfiguration::sharedConfiguration();
    config->gatherGPUInfo();

    EXPECT_EQ(std::string(config->getCString("gl.vendor", "")), glText(GL_VENDOR));
    EXPECT_EQ(std::string(config->getCString("gl.renderer", "")), glText(GL_RENDERER));
    EXPECT_EQ(std::string(config->getCString("gl.version", "")), glText(GL_VERSION));
    // A non-empty text that is not "0" or "false" reads as true.
    EXPECT_TRUE(config->getBool("gl.vendor", false));

    GLint maxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    EXPECT_GT(maxTextureSize, 0);
    EXPECT_EQ(config->getMaxTextureSize(), maxTextureSize);
    EXPECT_EQ(config->getNumber("gl.max_texture_size", 0), maxTextureSize);
    GLint units = 0;
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
    EXPECT_EQ(config->getNumber("gl.max_texture_units", -1), units);
    EXPECT_GE(config->getNumber("gl.max_samples_allowed", -1), 0);

    EXPECT_TRUE(config->supportsNPOT());
    EXPECT_TRUE(config->getBool("gl.supports_NPOT", false));
    // Mesa offers no PVRTC, names BGRA uploads GL_EXT_texture_format_BGRA8888, and has OES VAOs.
    EXPECT_FALSE(config->supportsPVRTC());
    EXPECT_FALSE(config->getBool("gl.supports_PVRTC", true));
    ASSERT_TRUE(config->checkForGLExtension("GL_EXT_texture_format_BGRA8888"));
    EXPECT_TRUE(config->supportsBGRA8888());
    EXPECT_TRUE(config->getBool("gl.supports_BGRA8888", false));
    EXPECT_TRUE(config->checkForGLExtension("vertex_array_object"));
    EXPECT_TRUE(config->getBool("gl.supports_vertex_array_object", false));
    EXPECT_EQ(config->getBool("gl.supports_discard_framebuffer", false),
              config->checkForGLExtension("GL_EXT_discard_framebuffer"));
    EXPECT_FALSE(config->checkForGLExtension("GL_IMG_texture_compression_pvrtc"));

    // Gathering again replaces the entries rather than failing or doubling them.
    config->gatherGPUInfo();
    EXPECT_EQ(config->getNumber("gl.max_texture_size", 0), maxTextureSize);
    config->dumpInfo();

    // A purged configuration starts over knowing nothing.
    CCConfiguration::purgeConfiguration();
    EXPECT_EQ(CCConfiguration::sharedConfiguration()->getMaxTextureSize(), 0);
    EXPECT_EQ(CCConfiguration::sharedConfiguration()->getCString("gl.vendor", nullptr), nullptr);
    CCConfiguration::purgeConfiguration();
}

}  // namespace
