#include <gtest/gtest.h>

#include "engine.h"
#include "support/DirectorFixture.h"

namespace {

// The director is given views of the test's own; it is ended before they go.
class CCSceneTest : public testing::Test
{
protected:
    void TearDown() override
    {
        endSharedDirector();
        CCPoolManager::sharedPoolManager()->pop();
    }

    SizedView first{480, 320};
    SizedView second{1024, 768};
};

TEST_F(CCSceneTest, FillsTheWindowAsItWasAtCreation)
{
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(&first);
    CCScene* scene = CCScene::create();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getContentSize().width, 480.0f);
    EXPECT_EQ(scene->getContentSize().height, 320.0f);

    director->setOpenGLView(&second);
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

}  // namespace
