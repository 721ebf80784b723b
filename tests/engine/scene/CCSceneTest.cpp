#include <gtest/gtest.h>

#include "engine.h"

namespace {

// A view that only reports a design size; the director draws nothing through it here.
class SizedView : public CCEGLViewProtocol
{
public:
    SizedView(float w, float h) { setFrameSize(w, h); }
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
};

}  // namespace

TEST(CCSceneTest, FillsTheWindowAsItWasAtCreation)
{
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(new SizedView(480, 320));
    CCScene* scene = CCScene::create();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getContentSize().width, 480.0f);
    EXPECT_EQ(scene->getContentSize().height, 320.0f);

    director->setOpenGLView(new SizedView(1024, 768));
    EXPECT_EQ(scene->getContentSize().width, 480.0f);

    // The centred anchor does not move the scene: its corner sits at the origin.
    const CCRect box = scene->boundingBox();
    EXPECT_EQ(box.origin.x, 0.0f);
    EXPECT_EQ(box.origin.y, 0.0f);
    EXPECT_TRUE(scene->getAnchorPoint().equals(CCPoint(0.5f, 0.5f)));

    // Scaling still happens about the centre.
    scene->setScale(0.5f);
    const CCRect scaled = scene->boundingBox();
    EXPECT_FLOAT_EQ(scaled.origin.x, 120.0f);
    EXPECT_FLOAT_EQ(scaled.origin.y, 80.0f);
    EXPECT_FLOAT_EQ(scaled.size.width, 240.0f);
}
