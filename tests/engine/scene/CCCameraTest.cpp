#include <gtest/gtest.h>

#include <cfloat>

#include "engine.h"
#include "support/MatrixExpect.h"

namespace {

// The model-view matrix after locate() on an identity top.
kmMat4 located(CCCamera* camera)
{
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPushMatrix();
    kmGLLoadIdentity();
    camera->locate();
    kmMat4 m;
    kmGLGetMatrix(KM_GL_MODELVIEW, &m);
    kmGLPopMatrix();
    return m;
}

TEST(CCCameraTest, LocateAppliesTheLookAtOfTheEye)
{
    auto* camera = new CCCamera();
    float x, y, z;
    camera->getEyeXYZ(&x, &y, &z);
    EXPECT_EQ(z, FLT_EPSILON);
    EXPECT_EQ(CCCamera::getZEye(), FLT_EPSILON);
    EXPECT_FALSE(camera->isDirty());
    EXPECT_TRUE(mat4Near(located(camera), identityMat4()));

    // Ten units in front of the origin, looking at it: a plain move back by ten.
    camera->setEyeXYZ(0, 0, 10);
    EXPECT_TRUE(camera->isDirty());
    kmMat4 expected = identityMat4();
    expected.mat[14] = -10;
    EXPECT_TRUE(mat4Near(located(camera), expected));
    EXPECT_FALSE(camera->isDirty());
    EXPECT_TRUE(mat4Near(located(camera), expected));

    camera->getCenterXYZ(&x, &y, &z);
    EXPECT_EQ(x + y + z, 0.0f);

    camera->restore();
    camera->getEyeXYZ(&x, &y, &z);
    EXPECT_EQ(z, FLT_EPSILON);
    EXPECT_TRUE(mat4Near(located(camera), identityMat4()));
    camera->release();
}

}  // namespace
