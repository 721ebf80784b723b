#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "framework/MIResource.h"
#include "framework/ui/MILoadingLayer.h"
#include "framework/ui/MIPopupLayer.h"
#include "game/framework/net/StageTestSupport.h"
#include "support/ImageFixtures.h"

namespace {

bool cached(const char* image)
{
    return CCTextureCache::sharedTextureCache()->textureForKey(image) != nullptr;
}

// Logs what the base tells it.
class TestLoadingLayer : public MILoadingLayer
{
public:
    explicit TestLoadingLayer(StageLog& log) : m_log(log) {}
    ~TestLoadingLayer() override { m_log.push_back("loading layer gone"); }
    bool onLoadingStarted(int total) override
    {
        m_log.push_back("started " + std::to_string(total));
        return MILoadingLayer::onLoadingStarted(total);
    }
    void onLoadingProgress(int loaded, int total) override
    {
        m_log.push_back("progress " + std::to_string(loaded) + "/" + std::to_string(total));
    }

private:
    StageLog& m_log;
};

// The game's facade with a loading layer that logs.
class LoadingMI : public BrennmarMI
{
public:
    explicit LoadingMI(StageLog& log) : m_log(log) {}
    MILoadingLayer* createLoadingLayer() override { return new TestLoadingLayer(m_log); }

private:
    StageLog& m_log;
};

// A main layer that declares images and logs how many of them are there when it is built.
class TargetLayer : public TestMainLayer
{
public:
    TargetLayer(StageLog& log, std::initializer_list<const char*> images) : TestMainLayer(log), m_log(log)
    {
        for (const char* image : images) {
            addImageResource(image, false);
            m_images.push_back(image);
        }
    }
    static TargetLayer* create(StageLog& log, std::initializer_list<const char*> images)
    {
        auto* layer = new TargetLayer(log, images);
        layer->autorelease();
        return layer;
    }
    bool init() override
    {
        int present = 0;
        for (const std::string& image : m_images) present += cached(image.c_str()) ? 1 : 0;
        m_log.push_back("target init with " + std::to_string(present));
        return TestMainLayer::init();
    }

private:
    StageLog& m_log;
    std::vector<std::string> m_images;
};

class MILoadingLayerTest : public StageTest
{
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        for (const char* image : {"a.png", "b.png", "c.png", "d.png"}) {
            folders.resources.write(image,
                                    fixtures::pngBytes(8, 8, fixtures::solid(8, 8, {0, 0, 255, 255}), true));
        }
    }

    void installLoadingFacade()
    {
        MI::purgeSharedMI();
        MI::setSharedMI(new LoadingMI(log));
    }

    CCTransitionFade* fade() { return dynamic_cast<CCTransitionFade*>(director->getRunningScene()); }

    // Frames until the target is the current main layer; false when that takes too long.
    bool enter(TargetLayer* target)
    {
        for (int i = 0; i < 120 && MIMainLayer::getCurrentMainLayer() != target; ++i) tick();
        if (MIMainLayer::getCurrentMainLayer() != target) return false;
        mainLayer = target;
        return true;
    }
};

TEST_F(MILoadingLayerTest, LoadsOneResourcePerFrameThenFadesToTheTarget)
{
    installLoadingFacade();
    TargetLayer* target = TargetLayer::create(log, {"a.png", "b.png", "c.png", "d.png"});
    const int64_t start = m_clock.now().totalMicroseconds();
    MI::sharedMI()->replaceMainLayer(target, nullptr);
    EXPECT_EQ(log, StageLog{"started 4"});
    EXPECT_FALSE(cached("a.png"));

    // The fade to the loading scene takes half a second; nothing loads before it has finished.
    tick();
    ASSERT_NE(fade(), nullptr);
    EXPECT_FLOAT_EQ(fade()->getDuration(), 0.5f);
    // The loading scene takes over when the fade ends and schedules its step; a scheduled step's
    // first frame only starts its timer, so loading begins on the frame after.
    for (int i = 0; i < 120 && fade() != nullptr; ++i) tick();
    ASSERT_EQ(fade(), nullptr);
    EXPECT_EQ(log, StageLog{"started 4"});
    EXPECT_GE(m_clock.now().totalMicroseconds() - start, 500000);
    tick();
    EXPECT_EQ(log, StageLog{"started 4"});
    tick();
    EXPECT_EQ(log, (StageLog{"started 4", "progress 1/4"}));
    for (int loaded = 2; loaded <= 3; ++loaded) {
        tick();
        ASSERT_EQ(log.size(), static_cast<size_t>(loaded + 1));
        EXPECT_EQ(log.back(), "progress " + std::to_string(loaded) + "/4");
    }

    // The last one builds the target with all of them, and the fade to it begins.
    tick();
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[4], "progress 4/4");
    tick();
    ASSERT_NE(fade(), nullptr);
    EXPECT_EQ(fade()->getInScene(), target->getParent());
    EXPECT_EQ(log, (StageLog{"started 4", "progress 1/4", "progress 2/4", "progress 3/4", "progress 4/4",
                             "target init with 4"}));
    ASSERT_TRUE(enter(target));
    EXPECT_EQ(log.back(), "loading layer gone");
    EXPECT_EQ(MIResource::pendingLoadList()->count(), 0u);
}

// Pictures, a sheet's among them, are decoded on a worker while the screen fades to the loading
// screen; the loads then take them, and none is left decoded behind.
TEST_F(MILoadingLayerTest, TheNextScreensPicturesAndSheetsAreDecodedAhead)
{
    folders.resources.write("sheet.plist",
                            "<plist><dict><key>frames</key><dict><key>frame_0.png</key><dict><key>frame</key>"
                            "<string>{{0,0},{4,4}}</string></dict></dict></dict></plist>");
    folders.resources.write("sheet.png", fixtures::pngBytes(8, 8, fixtures::solid(8, 8, {255, 0, 0, 255}), true));
    installLoadingFacade();
    TargetLayer* target = TargetLayer::create(log, {"a.png", "b.png"});
    target->addPlistResource("sheet.plist", false);
    CCTextureCache* textures = CCTextureCache::sharedTextureCache();
    MI::sharedMI()->replaceMainLayer(target, nullptr);
    textures->waitUntilPrefetched();
    EXPECT_EQ(textures->prefetchedImages(), 3u);

    ASSERT_TRUE(enter(target));
    EXPECT_EQ(textures->prefetchedImages(), 0u);
    EXPECT_TRUE(cached("sheet.png"));
    EXPECT_NE(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("frame_0.png"), nullptr);
}

TEST_F(MILoadingLayerTest, WithNothingToLoadTheTargetIsBuiltAtOnceAndFadedTo)
{
    installLoadingFacade();
    folders.resources.write("red.png", redPng());
    CCScene* given = CCScene::create();
    given->retain();
    // The target's one image is already loaded and held by the resident list.
    auto* resident = new MIResource(MIResource::kImage, "red.png", true);
    ASSERT_EQ(resident->load(), 1);
    struct Case
    {
        const char* name;
        CCScene* scene;
    };
    for (const Case& c : {Case{"own scene", nullptr}, Case{"given scene", given}}) {
        SCOPED_TRACE(c.name);
        log.clear();
        TargetLayer* target = TargetLayer::create(log, {});
        target->addImageResource("red.png", true);
        MI::sharedMI()->replaceMainLayer(target, c.scene);
        EXPECT_EQ(log, StageLog{"target init with 0"});
        tick();
        EXPECT_EQ(log, (StageLog{"target init with 0", "loading layer gone"}));
        ASSERT_NE(fade(), nullptr);
        EXPECT_FLOAT_EQ(fade()->getDuration(), 0.5f);
        EXPECT_EQ(fade()->getInScene(), c.scene != nullptr ? c.scene : target->getParent());
        if (c.scene == nullptr) {
            EXPECT_TRUE(enter(target));
        } else {
            for (int i = 0; i < 40; ++i) tick();
            EXPECT_EQ(director->getRunningScene(), given);
        }
    }
    resident->unload();
    resident->release();
    given->release();
}

// The leaving screen still handles replies while it fades out; a popup it opens then loads what
// is pending, the new screen's declarations with it, and the loading screen finds nothing left.
TEST_F(MILoadingLayerTest, APopupOfTheLeavingScreenMayLoadWhatIsPending)
{
    installLoadingFacade();
    TargetLayer* target = TargetLayer::create(log, {"a.png", "b.png"});
    MI::sharedMI()->replaceMainLayer(target, nullptr);
    tick();
    ASSERT_NE(fade(), nullptr);
    auto* popup = new MIPopupLayer();
    ASSERT_TRUE(popup->show(0));
    popup->release();
    EXPECT_EQ(MIResource::pendingLoadList()->count(), 0u);
    EXPECT_TRUE(cached("a.png"));
    ASSERT_TRUE(enter(target));
    EXPECT_EQ(log, (StageLog{"started 2", "target init with 2", "loading layer gone"}));
}

TEST_F(MILoadingLayerTest, AnImageThatCannotBeReadIsCountedDoneAfterAFewTries)
{
    installLoadingFacade();
    TargetLayer* target = TargetLayer::create(log, {"a.png", "missing.png"});
    MI::sharedMI()->replaceMainLayer(target, nullptr);
    testing::internal::CaptureStdout();
    for (int i = 0; i < 120 && log.size() < 4; ++i) tick();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log, (StageLog{"started 2", "progress 1/2", "progress 2/2", "target init with 1"}));
    EXPECT_NE(out.find("Load missing.png failed after 3 tries"), std::string::npos) << out;
    EXPECT_NE(out.find("Load a.png"), std::string::npos) << out;
    ASSERT_TRUE(enter(target));
    EXPECT_EQ(MIResource::findByName("missing.png", MIResource::loadedList()), nullptr);
}

}  // namespace
