/*
 * Builds the start screen and its loading layers, runs them frame by frame with tick(), and checks
 * the node tree, the global font and click sound settings, and the socket's queue. One static flag
 * decides the path: on a first start create() gives the screen its parent and entering it opens
 * the loading popup, while on later starts the caller puts it in a scene and calls init(). The
 * last test follows a whole screen change, from a loading layer made by a factory through one
 * picture a frame to the fade into the target. The flag, the font scale, the sounds, the socket
 * and the factory outlive a test, so the fixture resets them after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/math/CCAffineTransform.h"
#include "core/textures/CCTextureCache.h"
#include "framework/BrennmarMI.h"
#include "framework/MIResource.h"
#include "framework/MIUtils.h"
#include "framework/Profile.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIProgressTimerEx.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/MITableView.h"
#include "framework/net/MISocket.h"
#include "framework/net/MISocketEvent.h"
#include "scene/transitions/CCTransitionFade.h"
#include "game/screens/main/MainScreenTestSupport.h"
#include "screens/start/BrennmarLoadingLayer.h"
#include "screens/start/LoadingPopupLayer.h"
#include "screens/start/StartLayer.h"
#include "support/ScreenSnapshot.h"

namespace {

class StartLayerTest : public MainScreenTest
{
protected:
    void SetUp() override
    {
        MainScreenTest::SetUp();
        // An ASSERT that fails in the base's SetUp ends just that function, so this one has to
        // stop by itself before it uses a half-built fixture.
        if (HasFatalFailure()) return;
        // A counter takes the place of the real welcome popup. It hands back null, so the count is
        // what shows that a start screen asked for one.
        ScreenSeams::setWelcomePopup([this]() -> MIPopupLayer* {
            ++welcomes;
            return nullptr;
        });
        // The start screen overwrites process-wide text and sound settings. They are noted before
        // a test can build one, and TearDown writes them back.
        m_fontScale = g_globalFontScale;
        m_menuSound = MIMenu::defaultClickSound;
        m_tableSound = MITableView::getClickSound();
    }
    void TearDown() override
    {
        // Entering a first start screen uses the flag up and laterStartScreen() clears it, so the
        // next test would otherwise inherit a later start.
        StartLayer::setFirstStart(true);
        g_globalFontScale = m_fontScale;
        MIMenu::defaultClickSound = m_menuSound;
        MITableView::setClickSound(m_tableSound.c_str());
        MISocket::resetShared();
        // The factory set by the last test captures that test's locals by reference. It has to go
        // before anything else asks for a loading layer.
        BrennmarMI::setLoadingLayerFactory(nullptr);
        MainScreenTest::TearDown();
    }

    // Looks at direct children and not at deeper nodes. Classes derived from T count too, and a
    // node without a child array gives 0.
    template <typename T>
    static int countOf(CCNode* node)
    {
        int count = 0;
        for (unsigned int i = 0; node->getChildren() != nullptr && i < node->getChildren()->count(); ++i)
            count += dynamic_cast<T*>(node->getChildren()->objectAtIndex(i)) != nullptr ? 1 : 0;
        return count;
    }

    // A later start screen as the facade puts it in place: its pictures loaded, then built.
    static StartLayer* laterStartScreen()
    {
        // The flag must be off before create(), which on a first start gives the layer a parent by
        // itself; createSceneWithLayer() below does that here.
        StartLayer::setFirstStart(false);
        StartLayer* layer = StartLayer::create();
        MIMainLayer::createSceneWithLayer(layer);
        layer->queueResourceLoads(0);
        MIResource::runPendingLoads();
        layer->init();
        return layer;
    }

    int welcomes = 0;

private:
    // These defaults are what TearDown writes back when SetUp ended early, since gtest runs
    // TearDown even then.
    float m_fontScale = 1.0f;
    std::string m_menuSound;
    std::string m_tableSound;
};

TEST_F(StartLayerTest, TheFirstStartOpensTheLoadingPopupAndLaterOnesTheWelcome)
{
    // Language 2 gets the foreign font scale; 0 and 1 keep the full size, as
    // ChineseKeepsTheFullFontSize checks.
    Profile::sharedProfile()->setLanguage(2);
    StartLayer::setFirstStart(true);
    StartLayer* first = StartLayer::create();
    // The parent is there straight after create(), before the test enters the screen. The later
    // screen below has none at the same point.
    ASSERT_NE(first->getParent(), nullptr);
    EXPECT_EQ(first->getTag(), StartLayer::kTag);
    EXPECT_TRUE(first->isReloginSuppressed());
    EXPECT_TRUE(first->isConcurrentLoginPromptSuppressed());
    enter(first);
    EXPECT_EQ(g_globalFontScale, StartLayer::kForeignFontScale);
    EXPECT_EQ(MIMenu::defaultClickSound, "common_item_click.mp3");
    EXPECT_EQ(countOf<LoadingPopupLayer>(first), 1);
    // The flag has been used up by now, so the create() further down takes the later path without
    // a call to setFirstStart(false).
    EXPECT_FALSE(StartLayer::isFirstStart());
    EXPECT_EQ(welcomes, 0);
    EXPECT_NE(spriteOf(first, "bg_0.png"), nullptr);
    EXPECT_NE(spriteOf(first, "logo.png"), nullptr);
    const std::vector<std::string> texts = textsBelow(first);
    EXPECT_NE(std::find(texts.begin(), texts.end(), StartLayer::kVersion), texts.end());
    tick();
    writeScreenSnapshot("start_first");

    // A later start screen is built by the facade and opens the welcome popup.
    StartLayer* later = StartLayer::create();
    EXPECT_EQ(later->getParent(), nullptr);
    MIMainLayer::createSceneWithLayer(later);
    later->init();
    enter(later);
    EXPECT_EQ(countOf<LoadingPopupLayer>(later), 0);
    EXPECT_EQ(welcomes, 1);
    tick();
    writeScreenSnapshot("start_later");
}

TEST_F(StartLayerTest, TheLoadingBarsAndTheirTextsStandAtFixedHeightsWhateverTheLogo)
{
    StartLayer::setFirstStart(true);
    StartLayer* first = StartLayer::create();
    enter(first);
    ASSERT_NE(spriteOf(first, "logo.png"), nullptr);
    auto* popup = onlyChildOf<LoadingPopupLayer>(first);
    ASSERT_NE(popup, nullptr);
    // A child's centre as a fraction of the popup's height.
    const auto heightOf = [popup](CCNode* node) {
        // Going through the world transform takes in the node's anchor, scale and parents,
        // whatever kind of node it is. The centre then returns to popup space: on a popup 640
        // high, a centre at y 128 gives 0.2.
        const CCRect box = CCRectApplyAffineTransform(
            CCRect(0, 0, node->getContentSize().width, node->getContentSize().height), node->nodeToWorldTransform());
        const CCPoint centre(box.getMinX() + box.size.width / 2, box.getMinY() + box.size.height / 2);
        return popup->convertToNodeSpace(centre).y / popup->getContentSize().height;
    };
    // The download bar (shown or not) and the status bar, each with its text box above it.
    const struct {
        const char* image;
        // One entry for each node that draws the image, in ascending order because the heights
        // found are sorted before the comparison. The border image appears twice at each of its
        // two heights.
        std::vector<float> heights;
    } cases[] = {
        {"bar_bg_border_0.png", {0.2f, 0.2f, 0.5f, 0.5f}},
        {"bar_bg_0.png", {0.2f, 0.5f}},
        {"bar_blue_0.png", {0.2f, 0.5f}},
        {"bg_text_15.png", {0.307f, 0.607f}},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.image);
        // Sprites are matched by their texture pointer. A null here would also match sprites that
        // have no texture, hence the ASSERT.
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->textureForKey(expected.image);
        ASSERT_NE(texture, nullptr);
        std::vector<float> heights;
        for (unsigned int i = 0; i < popup->getChildren()->count(); ++i) {
            auto* node = dynamic_cast<CCNode*>(popup->getChildren()->objectAtIndex(i));
            auto* sprite = dynamic_cast<CCSprite*>(node);
            auto* bar = dynamic_cast<MIProgressTimerEx*>(node);
            // A progress bar is known by its image name and any other sprite by its texture. The
            // bar is asked first, so a node that is both is judged by its name.
            const bool drawn = bar != nullptr ? bar->getImage() == expected.image
                                              : sprite != nullptr && sprite->getTexture() == texture;
            if (drawn) heights.push_back(heightOf(node));
        }
        std::sort(heights.begin(), heights.end());
        ASSERT_EQ(heights.size(), expected.heights.size());
        for (size_t i = 0; i < heights.size(); ++i) EXPECT_NEAR(heights[i], expected.heights[i], 0.002f);
    }
    // The texts on their boxes.
    std::vector<float> texts;
    for (unsigned int i = 0; i < popup->getChildren()->count(); ++i) {
        // Exactly two labels may be direct children, at the heights expected of bg_text_15.png
        // above, which ties each text to its box.
        if (auto* label = dynamic_cast<MILabelTTF*>(popup->getChildren()->objectAtIndex(i)))
            texts.push_back(heightOf(label));
    }
    std::sort(texts.begin(), texts.end());
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NEAR(texts[0], 0.307f, 0.002f);
    EXPECT_NEAR(texts[1], 0.607f, 0.002f);
}

TEST_F(StartLayerTest, ChineseKeepsTheFullFontSize)
{
    // Both values are tried, each on a screen of its own that is removed before the next is built.
    for (const int language : {0, 1}) {
        Profile::sharedProfile()->setLanguage(language);
        StartLayer* layer = laterStartScreen();
        EXPECT_EQ(g_globalFontScale, 1.0f);
        layer->getParent()->removeChild(layer, true);
    }
}

TEST_F(StartLayerTest, TheLoadingLayerShowsATurningSignAndATip)
{
    auto* loading = new BrennmarLoadingLayer();
    loading->init();
    // addChild() retains the layer, so after the autorelease the scene is what keeps it alive.
    loading->autorelease();
    mainLayer = nullptr;
    director->getRunningScene()->addChild(loading, 100);
    // Shown alone, with no screen behind it to load: its loading step stays off.
    loading->unschedule(schedule_selector(MILoadingLayer::loadNextResource));
    ASSERT_TRUE(loading->onLoadingStarted(3));
    ASSERT_NE(loading->getWaitingSign(), nullptr);
    ASSERT_NE(loading->getTipLabel(), nullptr);
    EXPECT_NE(std::string(loading->getTipLabel()->getString()), "");
    // It turns in steps of 30 degrees.
    const float before = loading->getWaitingSign()->getRotation();
    for (int i = 0; i < 10; ++i) tick(0.03);
    const float turned = loading->getWaitingSign()->getRotation() - before;
    EXPECT_GE(turned, 2 * BrennmarLoadingLayer::kSignStepDegrees);
    // The turn must be a whole number of steps: 90 degrees leaves 0, while a smooth turn that
    // reached 75 would leave 15.
    EXPECT_NEAR(std::fmod(turned, BrennmarLoadingLayer::kSignStepDegrees), 0, 0.01);
    writeScreenSnapshot("loading_layer");
}

TEST_F(StartLayerTest, TheVersionStandsRightAlignedInAWindowWideBoxAtTheFoot)
{
    StartLayer* layer = laterStartScreen();
    enter(layer);
    CCLabelTTF* version = nullptr;
    for (unsigned int i = 0; i < layer->getChildren()->count(); ++i) {
        auto* label = dynamic_cast<CCLabelTTF*>(layer->getChildren()->objectAtIndex(i));
        // The version label has no tag to ask for, so it is found by its text among the direct
        // children.
        if (label != nullptr && std::string(label->getString()) == StartLayer::kVersion) version = label;
    }
    ASSERT_NE(version, nullptr);
    const CCRect box = version->boundingBox();
    const CCSize size = layer->getContentSize();
    EXPECT_NEAR(box.getMinX(), 0, 1);
    EXPECT_NEAR(box.getMaxX(), size.width, 1);
    // The centre lies half a font size above the bottom edge: on a layer 640 high that is 14.4,
    // with a font of 28.8 before the global scale.
    EXPECT_NEAR((box.getMinY() + box.getMaxY()) / 2, 0.0225f * size.height, 1);
    // 2 is right alignment in cocos2d. With a box as wide as the layer, the text ends at the
    // layer's right edge.
    EXPECT_EQ(version->getHorizontalAlignment(), 2);
    EXPECT_NEAR(version->getFontSize(), 0.045f * size.height * g_globalFontScale, 0.01f);
}

// The start screen drains the socket at the pump period of every main layer, not every frame.
TEST_F(StartLayerTest, TheStartScreenPumpsTheSocketEveryPumpPeriod)
{
    StartLayer* layer = laterStartScreen();
    enter(layer);
    MISocket* socket = MISocket::sharedSocket();
    // The event is posted by hand, so no connection is needed; how long it stays queued shows when
    // the screen pumps.
    socket->postEvent(MISocketEvent::kBytesReceived, nullptr, 5);
    // Less than a period in frames: the event waits.
    for (int frame = 0; frame < 10; ++frame) tick();
    EXPECT_EQ(socket->getEventCount(), 1u);
    // A period after the entry at most.
    for (int frame = 0; frame < 12; ++frame) tick();
    // Together the two checks bound the wait: not drained after 10 frames, drained after 22 at the
    // latest. Pumping on every frame would already fail the first.
    EXPECT_EQ(socket->getEventCount(), 0u);
}

// Records the progress reports with the frame each came in.
class CountingLoadingLayer : public BrennmarLoadingLayer
{
public:
    explicit CountingLoadingLayer(const int& frame) : m_frame(frame) {}
    // The base's handler is not called, so a report is noted here and does nothing else.
    void onLoadingProgress(int loaded, int total) override { reports.push_back({loaded, total, m_frame}); }

    struct Report
    {
        int loaded;
        int total;
        int frame;
    };
    std::vector<Report> reports;

private:
    // Refers to the test's own counter, so a report picks up the frame that is running when it
    // comes in. The counter has to outlive the loading.
    const int& m_frame;
};

TEST_F(StartLayerTest, TheLoadingLayerLoadsOneDeclarationAFrameThenFades)
{
    int frame = 0;
    CountingLoadingLayer* loading = nullptr;
    BrennmarMI::setLoadingLayerFactory([&]() -> MILoadingLayer* {
        loading = new CountingLoadingLayer(frame);
        return loading;
    });
    const char* const images[] = {"a.png", "b.png", "c.png", "d.png"};
    auto* target = new PlainMainLayer();
    for (const char* image : images) {
        // The pictures are tiny and alike because their content does not matter; four different
        // names make four separate loads.
        folders.resources.write(image, fixtures::pngBytes(8, 8, fixtures::solid(8, 8, kBlue), true));
        target->addImageResource(image, false);
    }
    target->autorelease();
    MI::sharedMI()->replaceMainLayer(target, nullptr);
    ASSERT_NE(loading, nullptr);
    CCScene* loadingScene = nullptr;
    // The counter moves on after tick(), so two loads in one frame would carry the same number.
    // The limit of 240 ends the loop if loading stalls.
    for (; frame < 240 && loading->reports.size() < 4; ++frame) {
        tick();
        if (loading->reports.size() == 3) loadingScene = director->getRunningScene();
    }
    // The reports are read before the next tick, which starts the fade away from the loading
    // layer. The test holds no reference that would keep that layer alive.
    ASSERT_EQ(loading->reports.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(loading->reports[i].loaded, i + 1);
        EXPECT_EQ(loading->reports[i].total, 4);
        // The reports must come in consecutive frames: if the first is in frame 5, the fourth is
        // in frame 8.
        EXPECT_EQ(loading->reports[i].frame, loading->reports[0].frame + i);
    }
    for (const char* image : images)
        EXPECT_NE(CCTextureCache::sharedTextureCache()->textureForKey(image), nullptr);
    // Up to the third the loading screen ran; after the fourth the fade to the target begins.
    EXPECT_EQ(dynamic_cast<CCTransitionFade*>(loadingScene), nullptr);
    tick();
    auto* fade = dynamic_cast<CCTransitionFade*>(director->getRunningScene());
    ASSERT_NE(fade, nullptr);
    // The target becomes the current main layer some frames into this wait, not when the fade
    // starts. The limit keeps a stuck fade from hanging the test.
    for (int i = 0; i < 120 && MIMainLayer::getCurrentMainLayer() != target; ++i) tick();
    EXPECT_EQ(MIMainLayer::getCurrentMainLayer(), target);
    mainLayer = nullptr;
}

}  // namespace
