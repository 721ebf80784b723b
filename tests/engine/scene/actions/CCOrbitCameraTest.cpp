#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "ActionTestSupport.h"
#include "engine.h"

namespace {

using CCOrbitCameraTest = ActionTest;

// The eye of the node's camera in units of the camera's eye distance.
void expectEye(CCNode* node, float x, float y, float z)
{
    float ex, ey, ez;
    node->getCamera()->getEyeXYZ(&ex, &ey, &ez);
    const float unit = CCCamera::getZEye();
    EXPECT_NEAR(ex / unit, x, 1e-5f);
    EXPECT_NEAR(ey / unit, y, 1e-5f);
    EXPECT_NEAR(ez / unit, z, 1e-5f);
}

TEST_F(CCOrbitCameraTest, QuarterTurnAboutTheVerticalAxis)
{
    struct Case
    {
        float angleZ, t, x, z;
    };
    const float half = std::sqrt(0.5f);
    // From the z axis to the x axis, and on from 270 degrees to 360.
    const Case cases[] = {
        {0, 0, 0, 1},    {0, 0.5f, half, half},    {0, 1, 1, 0},
        {270, 0, -1, 0}, {270, 0.5f, -half, half}, {270, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angleZ << " at " << c.t);
        CCOrbitCamera* orbit = CCOrbitCamera::create(0.25f, 1, 0, c.angleZ, 90, 0, 0);
        drive(orbit, node, {c.t});
        expectEye(node, c.x, 0, c.z);
        EXPECT_TRUE(node->getCamera()->isDirty());
    }
}

TEST_F(CCOrbitCameraTest, RadiusAndAzimuthMoveToo)
{
    // Zenith 90: the eye sweeps the x-y plane while the radius grows from 2 to 4.
    drive(CCOrbitCamera::create(1, 2, 2, 90, 0, 0, 180), node, {0.5f});
    expectEye(node, 0, 3, 0);
}

TEST_F(CCOrbitCameraTest, NaNParametersAreTakenFromTheCameraAtTheFirstStartAndKept)
{
    // An untouched camera looks down the z axis from one eye distance.
    CCOrbitCamera* orbit = CCOrbitCamera::create(1, NAN, 1, NAN, 90, NAN, 0);
    drive(orbit, node, {0});
    expectEye(node, 0, 0, 1);
    orbit->update(1);
    expectEye(node, 2, 0, 0);

    // The second start keeps the values the first one read.
    drive(orbit, node, {0});
    expectEye(node, 0, 0, 1);

    // An eye on the centre: radius 1, zenith acos(0), azimuth asin(0).
    auto* other = new CCNode();
    other->init();
    other->getCamera()->setEyeXYZ(0, 0, 0);
    drive(CCOrbitCamera::create(1, NAN, 0, NAN, 0, NAN, 0), other, {0});
    expectEye(other, 1, 0, 0);
    other->release();

    // The azimuth of an eye behind the y-z plane is measured past a half turn.
    other = new CCNode();
    other->init();
    const float unit = CCCamera::getZEye();
    other->getCamera()->setEyeXYZ(-unit, unit, 0);
    CCOrbitCamera* behind = CCOrbitCamera::create(1, NAN, 0, NAN, 0, NAN, 0);
    float r, zenith, azimuth;
    behind->startWithTarget(other);
    behind->sphericalRadius(&r, &zenith, &azimuth);
    EXPECT_NEAR(r, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(zenith, 3.1415927f / 2, 1e-5f);
    EXPECT_NEAR(azimuth, 3.1415927f * 3 / 4, 1e-5f);
    other->release();
}

TEST_F(CCOrbitCameraTest, ReversePlaysTheOrbitBackwardsAndCopyKeepsItsParameters)
{
    CCOrbitCamera* orbit = CCOrbitCamera::create(0.25f, 1, 0, 0, 90, 0, 0);
    orbit->setTag(3);
    CCFiniteTimeAction* reversed = orbit->reverse();
    ASSERT_NE(dynamic_cast<CCReverseTime*>(reversed), nullptr);
    EXPECT_FLOAT_EQ(reversed->getDuration(), 0.25f);
    drive(reversed, node, {0});
    expectEye(node, 1, 0, 0);
    reversed->update(1);
    expectEye(node, 0, 0, 1);

    auto* copy = static_cast<CCOrbitCamera*>(orbit->copy());
    copy->autorelease();
    EXPECT_EQ(copy->getTag(), 3);
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.25f);
    drive(copy, node, {1});
    expectEye(node, 1, 0, 0);
}

}  // namespace
