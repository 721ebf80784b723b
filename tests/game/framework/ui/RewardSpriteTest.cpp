/*
 * Checks how a reward widget picks its icon, frame and size, when it becomes a button and when it
 * hides. The tests build their widgets through make() from a FakeReward, whose view the reader
 * installed in SetUp copies out, so no real model is needed. A changed flag shows only after
 * updateView(). Results are read from the widget's child nodes or from pixels of the drawn stage.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/MIResource.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/RewardSprite.h"
#include "game/data/DataTestSupport.h"
#include "game/framework/ui/WidgetStageTest.h"

namespace {

// A reward as the model would describe it.
class FakeReward : public CCObject
{
public:
    // Hands out an autoreleased reward, so the caller owns no reference and has nothing to
    // release.
    static FakeReward* create(bool resource, int32_t id, const char* icon, int32_t quality)
    {
        auto* reward = new FakeReward();
        reward->view.resource = resource;
        reward->view.propertyId = id;
        reward->view.icon = icon;
        // The tests pass -1 for a reward without a quality.
        reward->view.quality = quality;
        reward->autorelease();
        return reward;
    }
    RewardSprite::View view;
};

class TouchTarget : public CCObject
{
public:
    void onTouched(CCObject*) { ++touches; }
    int touches = 0;
};

// The widget covers x 200..280 and y 120..200 of the stage: an 80-point square.
class RewardSpriteTest : public WidgetStageTest
{
protected:
    void SetUp() override
    {
        WidgetStageTest::SetUp();
        loadImage("frame_quality_0.png", 40, 40, kWhite);
        loadImage("frame_quality_3.png", 40, 40, kWhite);
        loadImage("item_sword.png", 30, 30, kRed);
        loadImage("res_gold.png", 20, 20, kBlue);
        loadImage("bg_item_20.png", 30, 30, kGreen);
        // The cast is unchecked, so every reward object given to a widget while this reader is
        // installed has to be a FakeReward.
        RewardSprite::setReader(
            [](CCObject* object, RewardSprite::View* view) { *view = static_cast<FakeReward*>(object)->view; });
    }
    void TearDown() override
    {
        // The reader is set on the class and not on one widget, so it would otherwise stay in
        // place for later tests.
        RewardSprite::setReader(nullptr);
        WidgetStageTest::TearDown();
    }

    RewardSprite* make(CCObject* reward, CCObject* target = nullptr)
    {
        // The rectangle is a centre and a size in fractions of the 480 x 320 stage: 80 / 480 of
        // the width and 0.25 of the height are both 80 points. The callback is passed only
        // together with a target.
        return RewardSprite::create(reward, CCRect(0.5f, 0.5f, 80.0f / 480, 0.25f), -2, mainLayer, target,
                                    target != nullptr ? menu_selector(TouchTarget::onTouched) : nullptr);
    }
};

TEST_F(RewardSpriteTest, ItemsShowTheirQualityFrameAndResourcesTheirOwnIcon)
{
    RewardSprite* item = make(FakeReward::create(false, 5, "item_sword.png", 3));
    ASSERT_NE(item->getFrame(), nullptr);
    EXPECT_EQ(item->getFrame()->getTexture(), CCTextureCache::sharedTextureCache()->textureForKey("frame_quality_3.png"));
    // The icon at the frame's pixel scale: 30 of 40 pixels of an 80-point frame.
    EXPECT_NEAR(item->getIcon()->boundingBox().size.height, 60, 0.01f);
    EXPECT_NEAR(item->getIcon()->boundingBox().size.width, 60, 0.01f);
    // The frame is drawn over the icon.
    EXPECT_GT(item->getFrame()->getZOrder() * 1000 + static_cast<int>(item->getFrame()->getOrderOfArrival()),
              item->getIcon()->getZOrder() * 1000 + static_cast<int>(item->getIcon()->getOrderOfArrival()));

    RewardSprite* gold = make(FakeReward::create(true, 800000, "res_gold.png", -1));
    EXPECT_EQ(gold->getFrame(), nullptr);
    // Without a frame the icon is still measured against one: 20 of 40 pixels of 80 points give
    // 40, and the enlargement of 1.3 for a plain resource makes it 52.
    EXPECT_NEAR(gold->getIcon()->boundingBox().size.height, 40 * 1.3f, 0.01f);
    EXPECT_EQ(gold->getIcon()->getTexture(), CCTextureCache::sharedTextureCache()->textureForKey("res_gold.png"));
    tick();
    EXPECT_EQ(pixel(240, 160), (GLPixel{0, 0, 255, 255}));

    gold->setPlainResourceIcon(false);
    // Setting the flag alone rebuilds nothing; the frame appears with updateView().
    EXPECT_EQ(gold->getFrame(), nullptr);
    gold->updateView();
    ASSERT_NE(gold->getFrame(), nullptr);
    // Once framed, resource 800000 shows bg_item_20.png instead of the icon named in its view.
    // Resource 800001 in the next test keeps its own: its height of 40 fits the 20-pixel
    // res_gold.png, while the 30-pixel bg_item_20.png would give 60.
    EXPECT_EQ(gold->getIcon()->getTexture(), CCTextureCache::sharedTextureCache()->textureForKey("bg_item_20.png"));
    // A quality of -1 falls back to the frame of quality 0.
    EXPECT_EQ(gold->getFrame()->getTexture(), CCTextureCache::sharedTextureCache()->textureForKey("frame_quality_0.png"));
}

// Without a quality the frame follows the plain-icon flag alone, whatever the reward's kind;
// the enlargement stays a resource's.
TEST_F(RewardSpriteTest, WithoutAQualityTheFlagAloneDecidesTheFrame)
{
    struct Case
    {
        bool resource;
        int32_t id;
        const char* icon;
        bool plain;
        bool framed;
        float height;
    };
    // The sword's 30 pixels against a 40-pixel frame give 60 points under either flag. The gold's
    // 20 pixels give 40, and 52 only when it is a resource shown plain.
    const Case cases[] = {
        {false, 5, "item_sword.png", true, false, 60},
        {false, 5, "item_sword.png", false, true, 60},
        {true, 800001, "res_gold.png", true, false, 40 * 1.3f},
        {true, 800001, "res_gold.png", false, true, 40},
    };
    for (const Case& c : cases) {
        RewardSprite* sprite = make(FakeReward::create(c.resource, c.id, c.icon, -1));
        sprite->setPlainResourceIcon(c.plain);
        // The widget was built before the flag was set, so it has to be updated before its icon
        // and frame are read.
        sprite->updateView();
        SCOPED_TRACE(std::string(c.icon) + (c.plain ? " plain" : " framed"));
        ASSERT_NE(sprite->getIcon(), nullptr);
        EXPECT_NEAR(sprite->getIcon()->boundingBox().size.height, c.height, 0.01f);
        if (c.framed) {
            ASSERT_NE(sprite->getFrame(), nullptr);
            EXPECT_EQ(sprite->getFrame()->getTexture(),
                      CCTextureCache::sharedTextureCache()->textureForKey("frame_quality_0.png"));
        } else {
            EXPECT_EQ(sprite->getFrame(), nullptr);
        }
        // make() puts each widget on the same square, so this one leaves before the next case.
        sprite->removeFromParentAndCleanup(true);
    }
}

// The icon is looked up among the loaded pictures, whatever its name: a name with a folder part
// is shown like any other.
TEST_F(RewardSpriteTest, AnIconNameWithAFolderPartIsShownLikeAnyOther)
{
    loadImage("icons/item_sword.png", 30, 30, kRed);
    // A resource: its icon is drawn without a frame over it.
    RewardSprite* shown = make(FakeReward::create(true, 800001, "icons/item_sword.png", -1));
    EXPECT_TRUE(shown->isVisible());
    ASSERT_NE(shown->getIcon(), nullptr);
    EXPECT_EQ(shown->getIcon()->getTexture(), CCTextureCache::sharedTextureCache()->textureForKey("icons/item_sword.png"));
    // 30 of 40 pixels of 80 points are 60, enlarged to 78 because a plain resource is shown.
    EXPECT_NEAR(shown->getIcon()->boundingBox().size.height, 60 * 1.3f, 0.01f);
    tick();
    EXPECT_EQ(pixel(240, 160), (GLPixel{255, 0, 0, 255}));
}

// A reward whose picture did not load (a download that brought a broken file) still shows its
// frame; the icon's box takes the frame's height.
TEST_F(RewardSpriteTest, AnIconWhosePictureDidNotLoadKeepsItsFrame)
{
    folders.resources.write("item_broken.png", "not a picture");
    auto* resource = new MIResource(MIResource::kImage, "item_broken.png", false);
    // load() answers 0 for bytes that are no picture.
    EXPECT_EQ(resource->load(), 0);
    TouchTarget target;
    // Runs once as a plain widget, which has an icon, and once as a button, which has a menu. The
    // casts give the braced list a single element type, without which the loop could not deduce
    // it.
    for (CCObject* touch : {static_cast<CCObject*>(nullptr), static_cast<CCObject*>(&target)}) {
        RewardSprite* shown = make(FakeReward::create(false, 5, "item_broken.png", 3), touch);
        EXPECT_TRUE(shown->isVisible());
        ASSERT_NE(shown->getFrame(), nullptr);
        EXPECT_EQ(shown->getFrame()->getTexture(),
                  CCTextureCache::sharedTextureCache()->textureForKey("frame_quality_3.png"));
        if (touch == nullptr) {
            ASSERT_NE(shown->getIcon(), nullptr);
            EXPECT_NEAR(shown->getIcon()->boundingBox().size.height, 80, 0.01f);
        } else {
            EXPECT_NE(shown->getMenu(), nullptr);
        }
    }
    // Runs a frame with both widgets still on the stage, so that the missing picture is also met
    // outside of creation.
    tick();
    // Gives back the reference from new, after the last use of the widgets.
    resource->release();
}

TEST_F(RewardSpriteTest, AButtonReportsATouchAndNoRewardHidesTheWidget)
{
    TouchTarget target;
    RewardSprite* button = make(FakeReward::create(false, 5, "item_sword.png", 3), &target);
    ASSERT_NE(button->getMenu(), nullptr);
    // With a target the widget builds a menu and leaves the separate icon null.
    EXPECT_EQ(button->getIcon(), nullptr);
    tick();
    tap(240, 160);
    EXPECT_EQ(target.touches, 1);

    button->setReward(nullptr);
    EXPECT_FALSE(button->isVisible());
    EXPECT_EQ(button->getMenu(), nullptr);
    // The same spot that counted a touch before must now leave the count at 1.
    tap(240, 160);
    EXPECT_EQ(target.touches, 1);

    // Hiding is not final: the same widget shows again once it gets a reward.
    button->setReward(FakeReward::create(false, 6, "item_sword.png", 0));
    EXPECT_TRUE(button->isVisible());
}

}  // namespace
