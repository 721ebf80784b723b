/*
 * Checks a shader program object against a live GL context: its uniform cache, its built-in
 * matrix, time and random uniforms, and how it reports compile and link failures. The GL tests
 * mostly build a program from inline sources, call a setter or setUniformsForBuiltins, and read
 * the result back from GL. Several write a value straight to GL behind the program's cache: if it
 * survives the next call, the program sent nothing. The elapsed-time source is set through static
 * calls and so outlives a single program, which is why the fixture saves and restores it.
 */
#include "core/shaders/CCGLProgram.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "core/math/kmGLMatrix.h"
#include "core/shaders/ccGLStateCache.h"
#include "support/GLTestContext.h"

namespace {

// Uses no uniform and no varying, so the uniforms a test sees come from its vertex shader alone.
const char* const kPlainFragment = "void main() { gl_FragColor = vec4(1.0); }\n";

// A linked program over the given sources with the position attribute bound; the caller owns it.
CCGLProgram* buildProgram(const char* vertexSource, const char* fragmentSource = kPlainFragment)
{
    auto* program = new CCGLProgram();
    program->initWithVertexShaderByteArray(vertexSource, fragmentSource);
    // The index has to be given before link(), since GL applies attribute bindings only when a
    // program is linked.
    program->addAttribute("a_position", kCCVertexAttrib_Position);
    EXPECT_TRUE(program->link());
    // Uniform locations exist only in a linked program, so this comes last. It also leaves the
    // program current, which a caller may rely on when it calls glUniform directly.
    program->updateUniforms();
    return program;
}

// Reads a float uniform back from GL, not from the program's cache. The array has room for a mat4;
// a vec4 fills the first four elements and the rest stay 0. Matrices arrive column by column, so
// element 0 is the x scale and element 12 the x translation.
std::array<float, 16> uniformFloats(const CCGLProgram* program, const char* name)
{
    std::array<float, 16> values{};
    const GLint location = glGetUniformLocation(program->getProgram(), name);
    EXPECT_NE(location, -1) << name;
    glGetUniformfv(program->getProgram(), location, values.data());
    return values;
}

// Compares only as many leading elements as expected lists, so a vec4 can be checked in the
// 16-element array. More than 16 values would read past its end.
void expectFloats(const std::array<float, 16>& actual, std::initializer_list<float> expected,
                  const char* what)
{
    int i = 0;
    for (float value : expected) {
        EXPECT_FLOAT_EQ(actual[i], value) << what << " [" << i << "]";
        ++i;
    }
}

// updateUniformLocation returns true when the bytes must be sent and false when they match what is
// remembered for that location. The order of the calls matters: each value that returns true is
// the one the next call is compared with.
TEST(GLProgramUniformCacheTest, ReportsOnlyValuesThatMustBeSent)
{
    CCGLProgram program;  // the cache step needs no GL
    const int one = 1;
    const int two = 2;
    const float four[4] = {1, 2, 3, 4};

    // GL gives -1 as the location of a uniform the program does not have, so there is never
    // anything to send, on the first call or on a repeat.
    EXPECT_FALSE(program.updateUniformLocation(-1, &one, sizeof(one))) << "absent uniform";
    EXPECT_FALSE(program.updateUniformLocation(-1, &one, sizeof(one)));

    EXPECT_TRUE(program.updateUniformLocation(3, &one, sizeof(one))) << "first upload";
    EXPECT_FALSE(program.updateUniformLocation(3, &one, sizeof(one))) << "same bytes";
    EXPECT_TRUE(program.updateUniformLocation(3, &two, sizeof(two))) << "changed bytes";
    EXPECT_FALSE(program.updateUniformLocation(3, &two, sizeof(two)));
    // Location 3 already holds this value, but location 4 has seen nothing yet, so it still counts
    // as new there.
    EXPECT_TRUE(program.updateUniformLocation(4, &two, sizeof(two))) << "locations are cached apart";

    // A longer value at the same location is a change, and is compared in full afterwards.
    EXPECT_TRUE(program.updateUniformLocation(3, four, sizeof(four)));
    EXPECT_FALSE(program.updateUniformLocation(3, four, sizeof(four)));
    // Only the last 4 of the 16 bytes differ, so a comparison that stopped at the earlier length
    // of 4 bytes would miss the change.
    const float changedLast[4] = {1, 2, 3, 5};
    EXPECT_TRUE(program.updateUniformLocation(3, changedLast, sizeof(changedLast)));
}

class GLProgramTest : public GLTest
{
protected:
    // The tests install their own time; the director's goes back after.
    void SetUp() override
    {
        // The base goes up first here and comes down last in TearDown, so the time source is put
        // back while the base fixture is still in place.
        GLTest::SetUp();
        m_timeSource = CCGLProgram::getElapsedTimeSource();
    }
    void TearDown() override
    {
        CCGLProgram::setElapsedTimeSource(m_timeSource);
        GLTest::TearDown();
    }

    CCGLProgram::ElapsedTimeSource m_timeSource = nullptr;
};

// Each setter must reach GL with a new value and leave GL alone with the value it sent last.
// A value written behind the cache's back shows which of the two happened.
TEST_F(GLProgramTest, SettersSendOnlyChangedValues)
{
    // Each uniform takes part in gl_Position, because a linker may drop unused ones and their
    // location would then be -1.
    CCGLProgram* program = buildProgram(
        "attribute vec4 a_position;\n"
        "uniform int u_int;\n"
        "uniform vec4 u_vec;\n"
        "uniform vec4 u_vecs[2];\n"
        "uniform mat4 u_mat;\n"
        "void main() { gl_Position = u_mat * a_position + u_vec + u_vecs[0] + u_vecs[1] + float(u_int); }\n");
    // glUniform calls write to the current program, so the setters and the bypass calls below both
    // need this one in use.
    program->use();
    const GLuint id = program->getProgram();
    const GLint intAt = glGetUniformLocation(id, "u_int");
    const GLint vecAt = glGetUniformLocation(id, "u_vec");
    const GLint vecsAt = glGetUniformLocation(id, "u_vecs");
    // glGetUniformfv reads one array element at a time, so seeing the last float of the array
    // upload takes the location of the second element.
    const GLint secondVecAt = glGetUniformLocation(id, "u_vecs[1]");
    const GLint matAt = glGetUniformLocation(id, "u_mat");
    ASSERT_TRUE(intAt != -1 && vecAt != -1 && vecsAt != -1 && secondVecAt != -1 && matAt != -1);

    auto readFloat = [&](GLint location, int index) {
        float values[16] = {};
        glGetUniformfv(id, location, values);
        return values[index];
    };
    // Only z varies; it lands in element 14 of the column-major matrix, the one the matrix case
    // reads.
    auto translation = [](float z) {
        kmMat4 m;
        kmMat4Translation(&m, 0, 0, z);
        return m;
    };
    // One setter with three ways to reach its uniform. set and bypass put v in the same component
    // and read fetches that component, so one loop can run every case.
    struct Case
    {
        const char* name;
        std::function<void(int)> set;     // through the program
        std::function<void(int)> bypass;  // straight to GL
        std::function<float()> read;
    };
    const Case cases[] = {
        {"1i", [&](int v) { program->setUniformLocationWith1i(intAt, v); },
         [&](int v) { glUniform1i(intAt, v); },
         [&] {
             GLint value = 0;
             glGetUniformiv(id, intAt, &value);
             return static_cast<float>(value);
         }},
        {"4f", [&](int v) { program->setUniformLocationWith4f(vecAt, 1, 2, 3, static_cast<float>(v)); },
         [&](int v) { glUniform4f(vecAt, 1, 2, 3, static_cast<float>(v)); },
         [&] { return readFloat(vecAt, 3); }},
        {"4fv",
         [&](int v) {
             // v is the last of eight floats, so a cache that compared only the first vec4 would
             // miss the change from 7 to 8.
             const float values[8] = {1, 2, 3, 4, 5, 6, 7, static_cast<float>(v)};
             program->setUniformLocationWith4fv(vecsAt, values, 2);
         },
         [&](int v) {
             const float values[8] = {1, 2, 3, 4, 5, 6, 7, static_cast<float>(v)};
             glUniform4fv(vecsAt, 2, values);
         },
         [&] { return readFloat(secondVecAt, 3); }},
        {"matrix",
         [&](int v) {
             // The temporary matrix lives until the end of this full expression, so the pointer to
             // its elements stays valid during the call.
             program->setUniformLocationWithMatrix4fv(matAt, translation(static_cast<float>(v)).mat, 1);
         },
         [&](int v) { glUniformMatrix4fv(matAt, 1, GL_FALSE, translation(static_cast<float>(v)).mat); },
         [&] { return readFloat(matAt, 14); }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 7 is sent and remembered, then 9 goes into GL unseen by the cache. The second 7 matches
        // the remembered value, so GL still shows 9; 8 differs and gets through.
        c.set(7);
        EXPECT_EQ(c.read(), 7) << "the first value reaches GL";
        c.bypass(9);
        c.set(7);
        EXPECT_EQ(c.read(), 9) << "an unchanged value must not reach GL";
        c.set(8);
        EXPECT_EQ(c.read(), 8) << "a changed value reaches GL";
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    program->release();
}

TEST_F(GLProgramTest, UpdateUniformsMakesTheProgramCurrentWithSamplerZeroCached)
{
    CCGLProgram* program = buildProgram(
        "attribute vec4 a_position;\n"
        "varying vec2 v_coord;\n"
        "void main() { gl_Position = a_position; v_coord = a_position.xy; }\n",
        "uniform sampler2D CC_Texture0;\n"
        "varying vec2 v_coord;\n"
        "void main() { gl_FragColor = texture2D(CC_Texture0, v_coord); }\n");
    GLint current = 0;
    // No use() was called here, so it is updateUniforms, the last step of buildProgram, that made
    // the program current.
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, static_cast<GLint>(program->getProgram()));

    // GL starts samplers at 0 anyway; what matters is that the cache knows 0 was sent.
    const GLint sampler = glGetUniformLocation(program->getProgram(), "CC_Texture0");
    ASSERT_NE(sampler, -1);
    // Unit 3 goes in behind the cache. Setting 0 through the program is then dropped as unchanged,
    // so GL still reports 3; had 0 not been cached, it would report 0.
    glUniform1i(sampler, 3);
    program->setUniformLocationWith1i(sampler, 0);
    GLint unit = -1;
    glGetUniformiv(program->getProgram(), sampler, &unit);
    EXPECT_EQ(unit, 3);
    program->release();
}

TEST_F(GLProgramTest, BuiltinMatricesFollowTheStacksAndSkipUnchangedOnes)
{
    CCGLProgram* program = buildProgram(
        "attribute vec4 a_position;\n"
        "void main() { gl_Position = CC_PMatrix * CC_MVMatrix * a_position + CC_MVPMatrix * a_position; }\n");
    program->use();

    kmMat4 projection;
    kmMat4OrthographicProjection(&projection, 0, 480, 0, 320, -1, 1);
    // The built-in matrices are taken from these stacks. Each is reset to identity first, because
    // the later calls multiply into whatever is on top.
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmGLMultMatrix(&projection);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    kmGLTranslatef(10, 20, 0);

    program->setUniformsForBuiltins();
    // P x MV, not MV x P: the x translation 10 scaled by 2/480, shifted by -1.
    const auto mvp = uniformFloats(program, "CC_MVPMatrix");
    // Element 12 comes to 20 / 480 - 1 = -0.9583 and element 13 to 40 / 320 - 1 = -0.875. The
    // other order would leave 10 - 1 = 9 in element 12.
    EXPECT_FLOAT_EQ(mvp[0], 2.0f / 480);
    EXPECT_FLOAT_EQ(mvp[12], 10 * 2.0f / 480 - 1);
    EXPECT_FLOAT_EQ(mvp[13], 20 * 2.0f / 320 - 1);
    EXPECT_FLOAT_EQ(uniformFloats(program, "CC_PMatrix")[0], 2.0f / 480);
    EXPECT_FLOAT_EQ(uniformFloats(program, "CC_MVMatrix")[12], 10);

    // Unchanged stacks: nothing is sent, so values written behind the cache stay.
    const float zeros[16] = {};
    // Zero is a usable marker because the elements checked below were 2 / 480, 10 and 2 / 480
    // after the first call.
    for (const char* name : {"CC_PMatrix", "CC_MVMatrix", "CC_MVPMatrix"}) {
        glUniformMatrix4fv(glGetUniformLocation(program->getProgram(), name), 1, GL_FALSE, zeros);
    }
    program->setUniformsForBuiltins();
    EXPECT_EQ(uniformFloats(program, "CC_PMatrix")[0], 0);
    EXPECT_EQ(uniformFloats(program, "CC_MVMatrix")[12], 0);
    EXPECT_EQ(uniformFloats(program, "CC_MVPMatrix")[0], 0);

    // A model-view change sends the model-view and the product, not the projection.
    kmGLTranslatef(5, 0, 0);
    program->setUniformsForBuiltins();
    // The zero is still there, so the projection was not sent again. The x translation is now 10 +
    // 5 = 15, which gives 30 / 480 - 1 = -0.9375 in the product.
    EXPECT_EQ(uniformFloats(program, "CC_PMatrix")[0], 0);
    EXPECT_FLOAT_EQ(uniformFloats(program, "CC_MVMatrix")[12], 15);
    EXPECT_FLOAT_EQ(uniformFloats(program, "CC_MVPMatrix")[12], 15 * 2.0f / 480 - 1);
    program->release();
}

// Shared by the tests that install clockAt2_5, so a test that checks the count has to reset it
// first.
int s_clockReads = 0;

// A fixed clock makes the time uniforms predictable, and 2.5 is exact in binary, so nothing is
// lost between double and float.
double clockAt2_5()
{
    ++s_clockReads;
    return 2.5;
}

TEST_F(GLProgramTest, TimeUniformsShowTheElapsedTime)
{
    CCGLProgram::setElapsedTimeSource(clockAt2_5);
    CCGLProgram* program = buildProgram(
        "attribute vec4 a_position;\n"
        "void main() { gl_Position = a_position + CC_Time + CC_SinTime + CC_CosTime; }\n");
    program->use();
    program->setUniformsForBuiltins();

    const float t = 2.5f;
    expectFloats(uniformFloats(program, "CC_Time"), {t / 10, t, t * 2, t * 4}, "CC_Time");
    // Only the last component is a sine or cosine. The first three are plain fractions of the
    // time, 0.3125, 0.625 and 1.25, and are the same in both uniforms.
    expectFloats(uniformFloats(program, "CC_SinTime"), {t / 8, t / 4, t / 2, std::sin(t)}, "CC_SinTime");
    expectFloats(uniformFloats(program, "CC_CosTime"), {t / 8, t / 4, t / 2, std::cos(t)}, "CC_CosTime");
    program->release();
}

TEST_F(GLProgramTest, OnlyProgramsWithATimeUniformReadTheClock)
{
    CCGLProgram::setElapsedTimeSource(clockAt2_5);
    s_clockReads = 0;
    CCGLProgram* timeless =
        buildProgram("attribute vec4 a_position;\nvoid main() { gl_Position = a_position; }\n");
    timeless->use();
    timeless->setUniformsForBuiltins();
    EXPECT_EQ(s_clockReads, 0);

    CCGLProgram* cosOnly =
        buildProgram("attribute vec4 a_position;\nvoid main() { gl_Position = a_position * CC_CosTime; }\n");
    cosOnly->use();
    cosOnly->setUniformsForBuiltins();
    // Using CC_CosTime alone is enough to need the clock, and one call of setUniformsForBuiltins
    // reads it once.
    EXPECT_EQ(s_clockReads, 1);
    EXPECT_FLOAT_EQ(uniformFloats(cosOnly, "CC_CosTime")[3], std::cos(2.5f));

    timeless->release();
    cosOnly->release();
}

TEST_F(GLProgramTest, RandomUniformDrawsFourValuesInOrder)
{
    CCGLProgram* program =
        buildProgram("attribute vec4 a_position;\nvoid main() { gl_Position = a_position + CC_Random01; }\n");
    program->use();

    // The same seed repeats the same sequence, so these four draws predict the uniform. The second
    // srand must come right before the call, as a draw in between would shift the values.
    std::srand(7);
    float expected[4];
    // The product stays within 0 and 1 for a rand() of up to 2147483647, which comes to about 1.
    for (float& value : expected) value = static_cast<float>(std::rand()) * 4.656613e-10f;
    std::srand(7);
    program->setUniformsForBuiltins();

    const auto values = uniformFloats(program, "CC_Random01");
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(values[i], expected[i]) << i;
        EXPECT_GE(values[i], 0.0f);
        EXPECT_LE(values[i], 1.0f);
    }
    program->release();
}

TEST_F(GLProgramTest, CompilingANullSourceFailsWithoutAShader)
{
    CCGLProgram program;
    GLuint shader = 0;
    // A null source is reported through the return value and leaves the name at 0, unlike a source
    // that is present but does not compile, which ends the process.
    EXPECT_FALSE(program.compileShader(&shader, GL_VERTEX_SHADER, nullptr));
    EXPECT_EQ(shader, 0u);

    // A program with only a vertex shader still initialises.
    EXPECT_TRUE(program.initWithVertexShaderByteArray("void main() { gl_Position = vec4(0.0); }\n", nullptr));
}

TEST_F(GLProgramTest, LinkReportsFailure)
{
    // The stages disagree on the type of a varying, which no linker accepts.
    auto* program = new CCGLProgram();
    // Each stage compiles by itself, so initialisation gets through and the mismatch shows only in
    // link(), which returns false and leaves the process running.
    program->initWithVertexShaderByteArray(
        "attribute vec4 a_position;\nvarying vec2 v_x;\n"
        "void main() { gl_Position = a_position; v_x = a_position.xy; }\n",
        "varying vec4 v_x;\nvoid main() { gl_FragColor = v_x; }\n");
    EXPECT_FALSE(program->link());
    program->release();
}

using GLProgramDeathTest = GLProgramTest;

TEST_F(GLProgramDeathTest, AShaderThatFailsToCompileEndsTheProcess)
{
    // This style runs the test binary afresh for the child instead of carrying on from a plain
    // fork, which matters once a GL context, and perhaps its threads, exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CCGLProgram program;
    GLuint shader = 0;
    // The empty pattern accepts any error output, so only the death of the child is checked.
    EXPECT_DEATH(
        program.compileShader(&shader, GL_FRAGMENT_SHADER, "void main() { gl_FragColor = nonsense; }\n"), "");
}

}  // namespace
