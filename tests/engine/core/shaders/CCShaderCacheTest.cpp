/*
 * Checks the shared cache of built-in shader programs: each is fetched by key, its attributes and
 * uniforms are queried from GL, and it is drawn with and one pixel read back. Two tables drive
 * this, kBuiltins for the interfaces and kDrawCases for inputs and expected pixels. The cache is
 * built on demand and lasts until it is purged, so the fixture purges it after each test and the
 * next one starts with fresh programs.
 */
#include "core/shaders/CCShaderCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/shaders/CCGLProgram.h"
#include "core/shaders/ccGLStateCache.h"
#include "core/shaders/ccShaders.h"
#include "support/GLTestContext.h"

namespace {

class ShaderCacheTest : public GLTest
{
protected:
    void TearDown() override
    {
        // The programs must go while their context still exists.
        CCShaderCache::purgeSharedShaderCache();
        GLTest::TearDown();
    }
};

// What GL should report for one linked program. Attributes are checked by number as well as by
// index, so their list must be complete; uniforms are only looked up, so theirs may be partial.
struct BuiltinInterface
{
    const char* name;
    std::vector<std::pair<const char*, GLint>> attributes;
    std::vector<const char*> uniforms;
};

// The index belongs to the attribute's role, not to its place in the list: 0 for position, 1 for
// colour, 2 for texture coordinate. ShaderPosition_uColor names its position aVertex, and the last
// entry takes a coordinate but lists no sampler.
const BuiltinInterface kBuiltins[] = {
    {"ShaderPositionTextureColor",
     {{"a_position", 0}, {"a_color", 1}, {"a_texCoord", 2}},
     {"CC_MVPMatrix", "CC_Texture0"}},
    {"ShaderPositionTextureColorAlphaTest",
     {{"a_position", 0}, {"a_color", 1}, {"a_texCoord", 2}},
     {"CC_MVPMatrix", "CC_Texture0", "CC_alpha_value"}},
    {"ShaderPositionColor", {{"a_position", 0}, {"a_color", 1}}, {"CC_MVPMatrix"}},
    {"ShaderPositionTexture", {{"a_position", 0}, {"a_texCoord", 2}}, {"CC_MVPMatrix", "CC_Texture0"}},
    {"ShaderPositionTexture_uColor",
     {{"a_position", 0}, {"a_texCoord", 2}},
     {"CC_MVPMatrix", "CC_Texture0", "u_color"}},
    {"ShaderPositionTextureA8Color",
     {{"a_position", 0}, {"a_color", 1}, {"a_texCoord", 2}},
     {"CC_MVPMatrix", "CC_Texture0"}},
    {"ShaderPosition_uColor", {{"aVertex", 0}}, {"CC_MVPMatrix", "u_color", "u_pointSize"}},
    {"ShaderPositionLengthTextureColor",
     {{"a_position", 0}, {"a_texCoord", 2}, {"a_color", 1}},
     {"CC_MVPMatrix"}},
};

TEST_F(ShaderCacheTest, BuildsEveryBuiltinWithItsAttributesAndUniforms)
{
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    for (const BuiltinInterface& builtin : kBuiltins) {
        SCOPED_TRACE(builtin.name);
        CCGLProgram* program = cache->programForKey(builtin.name);
        ASSERT_NE(program, nullptr);
        const GLuint id = program->getProgram();
        GLint linked = GL_FALSE;
        glGetProgramiv(id, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);

        // A stray attribute would show in this count, which the lookups by name below could not
        // reveal.
        GLint activeAttributes = 0;
        glGetProgramiv(id, GL_ACTIVE_ATTRIBUTES, &activeAttributes);
        EXPECT_EQ(activeAttributes, static_cast<GLint>(builtin.attributes.size()));
        for (const auto& [attribute, index] : builtin.attributes) {
            EXPECT_EQ(glGetAttribLocation(id, attribute), index) << attribute;
        }
        for (const char* uniform : builtin.uniforms) {
            // GL also gives -1 for a uniform that is declared but unused, so this shows that the
            // shader really uses it.
            EXPECT_NE(glGetUniformLocation(id, uniform), -1) << uniform;
        }
        // The cache holds the only reference.
        EXPECT_EQ(program->retainCount(), 1u);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShaderCacheTest, HandsOutTheSameProgramsUntilPurged)
{
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    EXPECT_EQ(CCShaderCache::sharedShaderCache(), cache);
    CCGLProgram* first = cache->programForKey("ShaderPositionTextureColor");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache->programForKey("ShaderPositionTextureColor"), first);
    // Unknown and empty keys give null, not a substitute program, so callers have to check.
    EXPECT_EQ(cache->programForKey("NoSuchShader"), nullptr);
    EXPECT_EQ(cache->programForKey(""), nullptr);

    // Keep the old program alive so that a new one cannot land at the same address.
    first->retain();
    const GLuint oldName = first->getProgram();
    CCShaderCache::purgeSharedShaderCache();
    // The shared cache is fetched again because the earlier pointer is no longer valid after the
    // purge.
    CCGLProgram* second = CCShaderCache::sharedShaderCache()->programForKey("ShaderPositionTextureColor");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // Since the old program is still retained, its GL name is in use too and cannot be handed out
    // again.
    EXPECT_NE(second->getProgram(), oldName);
    first->release();
}

// What each built-in draws: a quad over the whole viewport with constant attributes.
struct DrawCase
{
    const char* program;
    float color[4];
    float texCoord[2];
    GLPixel texel;
    float uColor[4];
    float alphaValue;
    GLPixel expected;
};

// Opaque blue, the colour each case clears to, so expecting it means the fragment was dropped.
const GLPixel kClear = {0, 0, 255, 255};

// The first case multiplies texel by colour: 128 * 1 = 128, 255 * 0.5 = 127.5 and 255 * 0.25 =
// 63.75. In the alpha tests the sample's alpha is 128 / 255 = 0.502, above 0.4 but below 0.6. The
// A8 program takes its colour from the attribute and scales only alpha, 0.5 * 128 = 64. For the
// disc, (0.6, 0.6) has length 0.85 and lies inside, while (0.8, 0.8) has length 1.13 and lies
// outside.
const DrawCase kDrawCases[] = {
    {"ShaderPositionTextureColor",
     {1, 0.5f, 0.25f, 1},
     {0.5f, 0.5f},
     {128, 255, 255, 255},
     {},
     0,
     {128, 128, 64, 255}},
    // Kept where the sample's alpha is above the threshold, dropped where it is not.
    {"ShaderPositionTextureColorAlphaTest",
     {1, 1, 1, 1},
     {0.5f, 0.5f},
     {200, 100, 50, 128},
     {},
     0.4f,
     {200, 100, 50, 128}},
    {"ShaderPositionTextureColorAlphaTest",
     {1, 1, 1, 1},
     {0.5f, 0.5f},
     {200, 100, 50, 128},
     {},
     0.6f,
     kClear},
    {"ShaderPositionColor", {0.2f, 0.4f, 0.6f, 0.8f}, {}, {}, {}, 0, {51, 102, 153, 204}},
    {"ShaderPositionTexture", {}, {0.5f, 0.5f}, {10, 20, 30, 40}, {}, 0, {10, 20, 30, 40}},
    {"ShaderPositionTexture_uColor",
     {},
     {0.5f, 0.5f},
     {255, 128, 255, 255},
     {0.5f, 1, 0, 1},
     0,
     {128, 128, 0, 255}},
    {"ShaderPositionTextureA8Color",
     {0.2f, 0.4f, 0.6f, 0.5f},
     {0.5f, 0.5f},
     {255, 255, 255, 128},
     {},
     0,
     {51, 102, 153, 64}},
    {"ShaderPosition_uColor", {}, {}, {}, {0.2f, 0.4f, 0.6f, 0.8f}, 0, {51, 102, 153, 204}},
    // Premultiplied colour inside the unit disc of the coordinate, transparent black outside.
    {"ShaderPositionLengthTextureColor", {1, 0.5f, 0, 0.5f}, {0.6f, 0.6f}, {}, {}, 0, {128, 64, 0, 128}},
    {"ShaderPositionLengthTextureColor", {1, 0.5f, 0, 0.5f}, {0.8f, 0.8f}, {}, {}, 0, {0, 0, 0, 0}},
};

TEST_F(ShaderCacheTest, EveryBuiltinDrawsWhatItPromises)
{
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    // These corners are already in clip space and in strip order, so they fill the viewport as
    // long as the matrix stacks hold the identity.
    const GLfloat quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    ccGLBindTexture2D(texture);
    // The default minifying filter expects mipmaps; with its single level the texture would be
    // incomplete and would not give back its texel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The source replaces what is there, so the pixel read back is the shader's own output, alpha
    // included.
    ccGLBlendFunc(GL_ONE, GL_ZERO);

    for (const DrawCase& c : kDrawCases) {
        SCOPED_TRACE(testing::Message() << c.program << " expecting " << testing::PrintToString(c.expected));
        CCGLProgram* program = cache->programForKey(c.program);
        ASSERT_NE(program, nullptr);
        gl().clear(0, 0, 1, 1);
        // The texture stays bound through the loop, so each case only replaces its one pixel.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &c.texel);

        program->use();
        program->setUniformsForBuiltins();
        const GLuint id = program->getProgram();
        // The three lookups let one loop serve all programs: -1 means this one lacks the uniform,
        // and it is skipped.
        if (GLint at = glGetUniformLocation(id, "u_color"); at != -1)
            program->setUniformLocationWith4fv(at, c.uColor, 1);
        if (GLint at = glGetUniformLocation(id, "u_pointSize"); at != -1) glUniform1f(at, 1);
        if (GLint at = glGetUniformLocation(id, "CC_alpha_value"); at != -1) glUniform1f(at, c.alphaValue);

        // Only the position comes from an array; colour and coordinate are constant attributes.
        ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
        glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, quad);
        glVertexAttrib4fv(kCCVertexAttrib_Color, c.color);
        glVertexAttrib2fv(kCCVertexAttrib_TexCoords, c.texCoord);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const GLPixel pixel = readPixel(gl().width() / 2, gl().height() / 2);
        // The tolerance of 2 absorbs rounding, as when 127.5 is stored as 127 or 128.
        EXPECT_TRUE(pixel.near(c.expected, 2)) << testing::PrintToString(pixel);
    }
    // It was bound through the state cache, so it is deleted through it too; the cache would not
    // notice a bare glDeleteTextures.
    ccGLDeleteTexture(texture);
}

using ShaderCacheDeathTest = ShaderCacheTest;

TEST_F(ShaderCacheDeathTest, ABuiltinThatFailsToLinkEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Both stages compile, but they disagree on the type of v_x, so the failure comes at link
    // time. CCGLProgram::link only returns false for that; loadDefaultShader must treat it as
    // fatal.
    const ccBuiltinShader broken = {
        "Broken",
        "attribute vec4 a_position;\nvarying vec2 v_x;\nvoid main() { gl_Position = a_position; v_x = "
        "a_position.xy; }\n",
        "varying vec4 v_x;\nvoid main() { gl_FragColor = v_x; }\n",
        {{"a_position", 0}},
        1,
    };
    auto* program = new CCGLProgram();
    EXPECT_DEATH(CCShaderCache::sharedShaderCache()->loadDefaultShader(program, broken), "");
    // Only the child process dies, so the parent still owns the program and releases it.
    program->release();
}

}  // namespace
