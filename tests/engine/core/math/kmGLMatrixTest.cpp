/*
 * Drives the global matrix stacks for model-view, projection and texture through their C functions
 * and reads the tops back for comparison. The selected mode is shared state as well: load,
 * translate, multiply, push and pop act on the stack chosen last, while a read names its own stack
 * and leaves the selection alone. Because the state outlives a single test, the fixture releases
 * it after each one.
 */
#include <gtest/gtest.h>

#include "core/math/kmGLMatrix.h"
#include "support/MatrixExpect.h"

namespace {

kmMat4 translation(float x, float y, float z)
{
    kmMat4 m;
    kmMat4Translation(&m, x, y, z);
    return m;
}

// The matrix is filled with -1 first, so a read that copies nothing can be told apart from one
// that returns an identity.
kmMat4 topOf(unsigned int mode)
{
    kmMat4 m = makeMat4({-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1});
    kmGLGetMatrix(mode, &m);
    return m;
}

// Each test leaves the global stacks released, so the next one starts as a fresh run does.
class kmGLMatrixTest : public testing::Test
{
protected:
    void TearDown() override { kmGLFreeAll(); }
};

TEST_F(kmGLMatrixTest, FirstUseCreatesIdentityStacksWithModelViewCurrent)
{
    // No other call comes before this read, so reading alone must create the stacks.
    EXPECT_TRUE(mat4Near(topOf(KM_GL_PROJECTION), identityMat4(), 0));
    EXPECT_TRUE(mat4Near(topOf(KM_GL_TEXTURE), identityMat4(), 0));

    kmGLTranslatef(1, 2, 3);
    EXPECT_TRUE(mat4Near(topOf(KM_GL_MODELVIEW), translation(1, 2, 3), 0));
    EXPECT_TRUE(mat4Near(topOf(KM_GL_PROJECTION), identityMat4(), 0));
}

TEST_F(kmGLMatrixTest, PushTranslatePopRestoresThePreviousTop)
{
    kmGLLoadIdentity();
    kmGLTranslatef(1, 0, 0);
    kmGLPushMatrix();
    kmGLTranslatef(5, 0, 0);
    // mat[12] is the x translation of a column-major matrix. The pushed copy starts at 1 and moves
    // on by 5, giving 6, while the entry below keeps 1.
    EXPECT_EQ(topOf(KM_GL_MODELVIEW).mat[12], 6.0f);
    kmGLPopMatrix();
    EXPECT_TRUE(mat4Near(topOf(KM_GL_MODELVIEW), translation(1, 0, 0), 0));
}

TEST_F(kmGLMatrixTest, ModeSelectsTheStackThatOperationsChange)
{
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLTranslatef(0, 7, 0);
    kmGLMatrixMode(0x1703);  // not a stack: projection stays current
    kmGLTranslatef(0, 1, 0);
    // Both translations arrived here, 7 + 1 = 8, so the unknown mode neither changed the selection
    // nor blocked the next operation.
    EXPECT_TRUE(mat4Near(topOf(KM_GL_PROJECTION), translation(0, 8, 0), 0));

    kmGLMatrixMode(KM_GL_TEXTURE);
    kmGLTranslatef(2, 0, 0);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();

    EXPECT_TRUE(mat4Near(topOf(KM_GL_PROJECTION), identityMat4(), 0));
    EXPECT_TRUE(mat4Near(topOf(KM_GL_TEXTURE), translation(2, 0, 0), 0));
    EXPECT_TRUE(mat4Near(topOf(KM_GL_MODELVIEW), identityMat4(), 0));

    // An unknown mode writes nothing.
    kmMat4 untouched = translation(9, 9, 9);
    kmGLGetMatrix(0x1703, &untouched);
    EXPECT_TRUE(mat4Near(untouched, translation(9, 9, 9), 0));
}

TEST_F(kmGLMatrixTest, MultMatrixPostMultipliesTheTop)
{
    const kmMat4 scale = makeMat4({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1});
    kmGLLoadIdentity();
    kmGLTranslatef(10, 0, 0);
    kmGLMultMatrix(&scale);

    // top x scale: the scale acts on a vector first, so the translation is not scaled.
    kmMat4 expected;
    const kmMat4 t = translation(10, 0, 0);
    kmMat4Multiply(&expected, &t, &scale);
    const kmMat4 top = topOf(KM_GL_MODELVIEW);
    EXPECT_TRUE(mat4Near(top, expected, 0));
    // With the factors swapped the translation would be doubled to 20.
    EXPECT_EQ(top.mat[12], 10.0f);
    EXPECT_EQ(top.mat[0], 2.0f);
}

TEST_F(kmGLMatrixTest, DeepNestingGrowsTheStackAndUnwindsExactly)
{
    kmGLLoadIdentity();
    // Each level adds 1 to the copy it was given, so the x translation equals the depth and a
    // matrix lost or damaged while the stack grows would show while unwinding.
    for (int i = 0; i < 100; ++i) {
        kmGLPushMatrix();
        kmGLTranslatef(1, 0, 0);
    }
    EXPECT_EQ(topOf(KM_GL_MODELVIEW).mat[12], 100.0f);
    for (int i = 99; i >= 0; --i) {
        kmGLPopMatrix();
        EXPECT_EQ(topOf(KM_GL_MODELVIEW).mat[12], static_cast<float>(i));
    }
}

TEST_F(kmGLMatrixTest, FreeAllStartsOverOnTheNextOperation)
{
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPushMatrix();
    kmGLTranslatef(3, 0, 0);
    kmGLFreeAll();

    // Without stacks these have nothing to act on.
    kmGLPopMatrix();
    kmGLTranslatef(4, 0, 0);
    // A second release drops whatever the two calls above could have left, so the reads below
    // start from new stacks.
    kmGLFreeAll();

    EXPECT_TRUE(mat4Near(topOf(KM_GL_PROJECTION), identityMat4(), 0));
    kmGLTranslatef(5, 0, 0);
    // Projection was selected before the release, yet this translation lands on model-view:
    // starting over also resets the current mode.
    EXPECT_TRUE(mat4Near(topOf(KM_GL_MODELVIEW), translation(5, 0, 0), 0));
    EXPECT_TRUE(mat4Near(topOf(KM_GL_PROJECTION), identityMat4(), 0));

    // One pop takes the stack back to its single identity.
    kmGLPushMatrix();
    kmGLPopMatrix();
    EXPECT_TRUE(mat4Near(topOf(KM_GL_MODELVIEW), translation(5, 0, 0), 0));
}

TEST_F(kmGLMatrixTest, UnbalancedPopsLeaveNothingToReadOrWrite)
{
    kmGLLoadIdentity();
    // The first pop removes the only matrix and the second meets an empty stack. The calls after
    // it must cope with having no top.
    kmGLPopMatrix();
    kmGLPopMatrix();
    kmGLTranslatef(1, 0, 0);
    kmGLLoadIdentity();
    const kmMat4 m = translation(1, 1, 1);
    kmGLMultMatrix(&m);
    kmGLPushMatrix();

    const kmMat4 top = topOf(KM_GL_MODELVIEW);
    // The -1 is the fill value from topOf, so the read copied nothing and the push did not add an
    // entry. The other stacks stay usable.
    EXPECT_EQ(top.mat[0], -1.0f) << "an empty stack has no top to copy";
    EXPECT_TRUE(mat4Near(topOf(KM_GL_PROJECTION), identityMat4(), 0));
}

}  // namespace
