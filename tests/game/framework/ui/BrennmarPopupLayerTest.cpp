#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/ui/BrennmarPopupLayer.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "game/framework/net/StageTestSupport.h"
#include "game/framework/ui/MenuTestSupport.h"
#include "screens/main/BrennmarMainLayer.h"
#include "support/DirectorFixture.h"
#include "support/ImageFixtures.h"

namespace {

// A game screen that logs the hooks its popups call.
class HookMainLayer : public BrennmarMainLayer
{
public:
    explicit HookMainLayer(StageLog& log) : m_log(log) {}
    static HookMainLayer* create(StageLog& log)
    {
        auto* layer = new HookMainLayer(log);
        layer->init();
        layer->autorelease();
        return layer;
    }
    void onPopupShown() override { m_log.push_back("popup shown"); }
    void onAllPopupsClosed() override { m_log.push_back("all closed"); }
    void showLayerFeatureTip() override { m_log.push_back("layer tip"); }

private:
    StageLog& m_log;
};

// A dialog that logs when it is put on stage, its own tip and its end; its help viewer is
// another such dialog. With buttons, it has close and help buttons on a panel 0.6 x 0.5.
class TestPopup : public BrennmarPopupLayer
{
public:
    TestPopup(StageLog& log, std::string name, int style) : m_log(log), m_name(std::move(name))
    {
        setAnimationStyle(style);
    }
    ~TestPopup() override { m_log.push_back(m_name + " deleted"); }
    static TestPopup* create(StageLog& log, const std::string& name, int style)
    {
        auto* popup = new TestPopup(log, name, style);
        popup->autorelease();
        return popup;
    }

    TestPopup* withButtons()
    {
        addImageResource("button_close.png", false);
        addImageResource("button_help.png", false);
        m_buttons = true;
        return this;
    }

    bool show(int argument) override
    {
        if (!BrennmarPopupLayer::show(argument)) return false;
        if (m_buttons) addCloseAndHelpButtons(0.6f, 0.5f);
        m_log.push_back(m_name + " on stage");
        return true;
    }
    void showLayerFeatureTip() override { m_log.push_back(m_name + " tip"); }
    const char* getHelpFileName() override { return "worker.hlp"; }

    TestPopup* help = nullptr;
    std::string helpAskedFor;

protected:
    MIPopupLayer* createHelpPopup(const char* helpFileName) override
    {
        helpAskedFor = helpFileName;
        help = TestPopup::create(m_log, "help", kSlideFromBelow)->withButtons();
        return help;
    }

private:
    StageLog& m_log;
    std::string m_name;
    bool m_buttons = false;
};

// A layer of the screen below the popups that logs each touch it gets.
class TouchLoggingLayer : public CCLayer
{
public:
    explicit TouchLoggingLayer(StageLog& log) : m_log(log) {}
    static TouchLoggingLayer* create(StageLog& log)
    {
        auto* layer = new TouchLoggingLayer(log);
        layer->init();
        layer->autorelease();
        return layer;
    }
    void registerWithTouchDispatcher() override
    {
        CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
    }
    bool ccTouchBegan(CCTouch* /*touch*/, CCEvent* /*event*/) override
    {
        m_log.push_back("screen touched");
        return true;
    }

private:
    StageLog& m_log;
};

// The stage with a game screen current instead of the plain test screen, and effects recorded.
class BrennmarPopupLayerTest : public MenuStageTest
{
protected:
    void SetUp() override
    {
        MenuStageTest::SetUp();
        if (HasFatalFailure()) return;
        screen = HookMainLayer::create(log);
        director->replaceScene(MIMainLayer::createSceneWithLayer(screen));
        tick();
        tick();
        ASSERT_EQ(MIMainLayer::getCurrentMainLayer(), screen);
        // The plain screen is gone with its scene.
        mainLayer = nullptr;
        log.clear();
        using namespace fixtures;
        folders.resources.write("button_close.png", pngBytes(40, 40, solid(40, 40, {255, 0, 0, 255}), true));
        folders.resources.write("button_help.png", pngBytes(40, 40, solid(40, 40, {0, 0, 255, 255}), true));
    }

    // The buttons of a 0.6 x 0.5 panel, in view points (y down): 0.02 in from its top corners.
    void tapClose() { tap(0.78f * kWidth, (1 - 0.73f) * kHeight); }
    void tapHelp() { tap(0.22f * kWidth, (1 - 0.73f) * kHeight); }

    // Frames of 1/60 s until the time has passed, and one more.
    void runFor(double seconds)
    {
        const int frames = static_cast<int>(seconds * 60) + 2;
        for (int i = 0; i < frames; ++i) tick();
    }

    // Shown, its pool reference drained: the main layer alone holds it.
    TestPopup* open(const std::string& name, int style, bool buttons = false)
    {
        TestPopup* popup = TestPopup::create(log, name, style);
        if (buttons) popup->withButtons();
        screen->showPopup(popup);
        tick();
        return popup;
    }

    HookMainLayer* screen = nullptr;
};

TEST_F(BrennmarPopupLayerTest, EachStyleAppearsThenTellsTheScreenAndShowsItsTip)
{
    struct Case
    {
        int style;
        CCPoint start;
        float startScale;
    };
    const Case cases[] = {
        {BrennmarPopupLayer::kSlideFromLeft, CCPoint(-kWidth, 0), 1.0f},
        {BrennmarPopupLayer::kSlideFromBelow, CCPoint(0, -kHeight), 1.0f},
        {BrennmarPopupLayer::kScalePop, CCPoint(0, 0), 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        TestPopup* popup = TestPopup::create(log, "popup", c.style);
        screen->showPopup(popup);
        EXPECT_TRUE(popup->getPosition().equals(c.start));
        EXPECT_FLOAT_EQ(popup->getScale(), c.startScale);
        EXPECT_EQ(log, StageLog{"popup on stage"});
        runFor(0.25);
        EXPECT_EQ(log.size(), 1u) << "told before the animation ended";
        runFor(0.1);
        EXPECT_TRUE(popup->getPosition().equals(CCPoint(0, 0)));
        EXPECT_FLOAT_EQ(popup->getScale(), 1.0f);
        EXPECT_EQ(log, (StageLog{"popup on stage", "popup shown", "popup tip"}));

        popup->onCloseButton();
        runFor(0.35);
        EXPECT_EQ(log.back(), "popup deleted");
        log.clear();
    }
}

// The slides cover the GL view's frame, here twice the design size the scene is drawn at.
TEST_F(BrennmarPopupLayerTest, TheSlidesRunTheLengthOfTheViewsFrame)
{
    CCEGLViewProtocol* view = director->getOpenGLView();
    view->setFrameSize(2 * kWidth, 2 * kHeight);
    view->setDesignResolutionSize(kWidth, kHeight, kResolutionShowAll);
    struct Case
    {
        int style;
        CCPoint start;
    };
    const Case cases[] = {
        {BrennmarPopupLayer::kSlideFromLeft, CCPoint(-2 * kWidth, 0)},
        {BrennmarPopupLayer::kSlideFromBelow, CCPoint(0, -2 * kHeight)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        TestPopup* popup = TestPopup::create(log, "popup", c.style);
        screen->showPopup(popup);
        EXPECT_TRUE(popup->getPosition().equals(c.start));
        runFor(0.35);
        EXPECT_TRUE(popup->getPosition().equals(CCPoint(0, 0)));
        popup->close(2);
        runFor(0.35);
        EXPECT_TRUE(popup->getPosition().equals(c.start));
        popup->removeFromParentAndCleanup(true);
    }
}

TEST_F(BrennmarPopupLayerTest, TheCloseButtonOnTheOnlyPopupTellsTheScreenBeforeAndAfterTheAnimation)
{
    TestPopup* popup = open("popup", BrennmarPopupLayer::kSlideFromBelow, true);
    runFor(0.35);
    log.clear();

    // The popup takes a touch beside its buttons and does nothing with it.
    tap(0.5f * kWidth, 0.5f * kHeight);
    EXPECT_EQ(log, StageLog{});
    tapClose();
    EXPECT_TRUE(popup->isClosing());
    EXPECT_EQ(log, StageLog{"all closed"});
    EXPECT_EQ(facade->effects, std::vector<std::string>{"common_close.mp3"});
    // A second tap while it closes changes nothing.
    tapClose();
    EXPECT_EQ(log, StageLog{"all closed"});
    runFor(0.25);
    EXPECT_EQ(popup->getParent(), screen);
    EXPECT_EQ(log, StageLog{"all closed"});
    runFor(0.1);
    // The tip runs in the closing step, before the popup is let go.
    EXPECT_EQ(log, (StageLog{"all closed", "layer tip", "popup deleted"}));
    EXPECT_EQ(MIPopupLayer::getZOrderCounter(), 0);
    EXPECT_EQ(screen->getChildren()->count(), 0u);
}

// A popup that closes for good still takes every touch until its end step removes it.
TEST_F(BrennmarPopupLayerTest, AClosingPopupSwallowsTapsUntilItsCloseHasEnded)
{
    TouchLoggingLayer* below = TouchLoggingLayer::create(log);
    screen->addChild(below);
    below->setTouchEnabled(true);
    for (int style : {BrennmarPopupLayer::kSlideFromLeft, BrennmarPopupLayer::kSlideFromBelow,
                      BrennmarPopupLayer::kScalePop}) {
        SCOPED_TRACE(style);
        open("popup", style, true);
        runFor(0.35);
        log.clear();
        tapClose();
        tick();
        // Half-way out, and on the screen's middle, away from the panel.
        runFor(0.1);
        tap(0.5f * kWidth, 0.9f * kHeight);
        EXPECT_EQ(log, StageLog{"all closed"});
        runFor(0.25);
        ASSERT_EQ(log.back(), "popup deleted");
        tap(0.5f * kWidth, 0.9f * kHeight);
        EXPECT_EQ(log.back(), "screen touched");
    }
}

TEST_F(BrennmarPopupLayerTest, ClosingOnePopupWhileAnotherStaysOpenCallsNeitherHook)
{
    TestPopup* first = open("first", BrennmarPopupLayer::kSlideFromBelow);
    TestPopup* second = TestPopup::create(log, "second", BrennmarPopupLayer::kScalePop);
    first->showChildPopup(second, 0);
    runFor(0.35);
    log.clear();

    second->onCloseButton();
    runFor(0.35);
    EXPECT_EQ(log, StageLog{"second deleted"});
    EXPECT_EQ(first->getParent(), screen);
    EXPECT_EQ(MIPopupLayer::getZOrderCounter(), 10);
}

TEST_F(BrennmarPopupLayerTest, ModeOneOpensThePendingPopupOnceTheCloseHasEnded)
{
    TestPopup* first = open("first", BrennmarPopupLayer::kSlideFromLeft);
    runFor(0.35);
    log.clear();

    TestPopup* next = TestPopup::create(log, "next", BrennmarPopupLayer::kSlideFromBelow);
    first->showChildPopup(next, 1);
    // The popup that closes counts as open until it has gone: no hook.
    EXPECT_EQ(log, StageLog{});
    runFor(0.25);
    EXPECT_EQ(next->getParent(), nullptr);
    EXPECT_TRUE(first->getPosition().x < 0 && first->getPosition().x > -kWidth);
    runFor(0.1);
    // Removed first, so the next one takes its place in the stack; the old one lives until its
    // end step is over.
    EXPECT_EQ(log, (StageLog{"next on stage", "first deleted"}));
    EXPECT_EQ(next->getParent(), screen);
    EXPECT_EQ(next->getZOrder(), 10);
    runFor(0.35);
    EXPECT_EQ(log, (StageLog{"next on stage", "first deleted", "popup shown", "next tip"}));
}

// The help button: the popup scales out and hides, the help viewer opens; when the viewer leaves,
// the popup comes back with its dim layer, scaling in, without telling the screen again.
TEST_F(BrennmarPopupLayerTest, ModeTwoHidesThenBringsTheParentBackWithoutTheTip)
{
    TestPopup* popup = TestPopup::create(log, "popup", BrennmarPopupLayer::kScalePop)->withButtons();
    screen->showPopup(popup);
    // The scale pop's dim layer sits one below it at once.
    ASSERT_NE(popup->getDimLayer(), nullptr);
    CCLayerColor* dim = popup->getDimLayer();
    EXPECT_EQ(popup->getZOrder(), 10);
    EXPECT_EQ(dim->getZOrder(), 9);
    tick();
    runFor(0.35);
    log.clear();

    tapHelp();
    EXPECT_EQ(popup->helpAskedFor, "worker.hlp");
    EXPECT_TRUE(facade->effects.empty());
    ASSERT_NE(popup->help, nullptr);
    TestPopup* help = popup->help;
    runFor(0.35);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(dim->isVisible());
    EXPECT_EQ(popup->getParent(), screen);
    EXPECT_EQ(help->getParentPopup(), popup);
    EXPECT_EQ(help->getZOrder(), 20);
    runFor(0.35);
    EXPECT_EQ(log, (StageLog{"help on stage", "popup shown", "help tip"}));
    log.clear();

    // The help viewer's close button is the one on top; the hidden popup still counts as open.
    tapClose();
    runFor(0.35);
    EXPECT_EQ(log, StageLog{"help deleted"});
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(dim->isVisible());
    EXPECT_EQ(dim->getZOrder(), 9);
    EXPECT_LT(popup->getScale(), 1.0f) << "comes back with its animation";
    runFor(0.35);
    EXPECT_FLOAT_EQ(popup->getScale(), 1.0f);
    EXPECT_EQ(log, StageLog{"help deleted"});
}

TEST_F(BrennmarPopupLayerTest, WithoutAnimationShowAndCloseHappenAtOnceAndEveryCloseShowsTheTip)
{
    TestPopup* first = open("first", BrennmarPopupLayer::kNoAnimation);
    EXPECT_EQ(log, (StageLog{"first on stage", "popup shown", "first tip"}));
    TestPopup* second = TestPopup::create(log, "second", BrennmarPopupLayer::kNoAnimation);
    first->showChildPopup(second, 0);
    tick();
    log.clear();

    // Another popup stays open: only the screen's tip.
    second->onCloseButton();
    EXPECT_EQ(log, (StageLog{"second deleted", "layer tip"}));
    log.clear();

    // The pending popup opens within the close; the closed one lives until the end step is over.
    TestPopup* next = TestPopup::create(log, "next", BrennmarPopupLayer::kNoAnimation);
    first->showChildPopup(next, 1);
    EXPECT_EQ(log, (StageLog{"next on stage", "popup shown", "next tip", "first deleted", "layer tip"}));
    EXPECT_EQ(next->getZOrder(), 10);
    tick();
    log.clear();

    next->onCloseButton();
    EXPECT_EQ(log, (StageLog{"all closed", "next deleted", "layer tip"}));
    EXPECT_EQ(MIPopupLayer::getZOrderCounter(), 0);
}

// When the screen leaves with the help open, the hidden popup below it has left the stage
// already: it must not come back (nor tell the leaving screen it appeared).
TEST_F(BrennmarPopupLayerTest, AHiddenParentStaysAwayWhenItsScreenLeaves)
{
    TestPopup* popup = open("popup", BrennmarPopupLayer::kNoAnimation);
    popup->onHelpButton();
    popup->retain();
    log.clear();

    StageLog nextLog;
    HookMainLayer* next = HookMainLayer::create(nextLog);
    director->replaceScene(MIMainLayer::createSceneWithLayer(next));
    tick();
    tick();
    EXPECT_EQ(MIMainLayer::getCurrentMainLayer(), next);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(log, StageLog{"help deleted"});
    // The new screen shows only its own entry tip.
    EXPECT_EQ(nextLog, StageLog{"layer tip"});
    popup->release();
    screen = next;
}

using PlainScreenPopupTest = StageTest;

// Screens that are not the game's get no hooks, but their popups open and close all the same.
TEST_F(PlainScreenPopupTest, GamePopupsAlsoOpenAndCloseOnAPlainMainLayer)
{
    BrennmarPopupLayer* popup = new BrennmarPopupLayer();
    popup->autorelease();
    mainLayer->showPopup(popup);
    for (int i = 0; i < 25; ++i) tick();
    popup->onCloseButton();
    for (int i = 0; i < 25; ++i) tick();
    EXPECT_EQ(MIPopupLayer::getZOrderCounter(), 0);
    EXPECT_EQ(mainLayer->getChildren()->count(), 0u);
}

using AspectScaleTest = DirectorTest;

// Panels keep their shape on windows wider than 3:2.
TEST_F(AspectScaleTest, TheAspectScaleNarrowsPanelsOnlyOnWindowsWiderThanThreeToTwo)
{
    struct Case
    {
        float width, height, scale;
    };
    const Case cases[] = {{960, 640, 1.0f}, {1136, 640, 0.845f}, {1024, 768, 1.0f}, {480, 320, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        CCDirector::sharedDirector()->setOpenGLView(makeView(c.width, c.height));
        EXPECT_NEAR(BrennmarPopupLayer::getAspectScale(), c.scale, 0.0005f);
    }
}

// A dialog that declares its images and builds, above a panel 0.6 x 0.5, a title background,
// a titled plate and the close and help buttons.
class TitledDialog : public BrennmarPopupLayer
{
public:
    TitledDialog()
    {
        setAnimationStyle(kNoAnimation);
        addImageResource("title_bg.png", false);
        addImageResource("title_text_bg_3.png", false);
        addImageResource("button_close.png", false);
        addImageResource("button_help.png", false);
    }
    bool show(int argument) override
    {
        if (!BrennmarPopupLayer::show(argument)) return false;
        addTitleBackgroundImage("title_bg.png", 0.3f, 0.5f);
        addTitle("Workers", 0.5f);
        addCloseAndHelpButtons(0.6f, 0.5f);
        return true;
    }
};

CCSprite* spriteOf(CCNode* parent, const char* image)
{
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->textureForKey(image);
    for (unsigned int i = 0; i < parent->getChildren()->count(); ++i) {
        auto* sprite = dynamic_cast<CCSprite*>(parent->getChildren()->objectAtIndex(i));
        if (sprite != nullptr && sprite->getTexture() == texture) return sprite;
    }
    return nullptr;
}

std::vector<MIMenu*> menusOf(CCNode* parent)
{
    std::vector<MIMenu*> menus;
    for (unsigned int i = 0; i < parent->getChildren()->count(); ++i) {
        if (auto* menu = dynamic_cast<MIMenu*>(parent->getChildren()->objectAtIndex(i)))
            menus.push_back(menu);
    }
    return menus;
}

class BrennmarPopupContentTest : public BrennmarPopupLayerTest
{
protected:
    void SetUp() override
    {
        BrennmarPopupLayerTest::SetUp();
        using namespace fixtures;
        folders.resources.write("title_bg.png", pngBytes(200, 50, solid(200, 50, {0, 255, 0, 255}), true));
        folders.resources.write("title_text_bg_3.png",
                                pngBytes(200, 20, solid(200, 20, {255, 0, 255, 255}), true));
    }

    GLPixel pixel(int x, int y) { return gl->readPixel(x, y); }
};

TEST_F(BrennmarPopupContentTest, TitlesAndButtonsSitAboveThePanelKeepingTheirImagesAspects)
{
    auto* dialog = new TitledDialog();
    dialog->autorelease();
    screen->showPopup(dialog);
    tick();

    // 0.16 of 320 high, four times as wide; centred 0.02 above the panel's top edge.
    CCSprite* plate = spriteOf(dialog, "title_bg.png");
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->getZOrder(), 1);
    EXPECT_NEAR(plate->boundingBox().size.height, 51.2f, 0.01f);
    EXPECT_NEAR(plate->boundingBox().size.width, 204.8f, 0.01f);
    EXPECT_NEAR(plate->getPositionX(), 240, 0.01f);
    EXPECT_NEAR(plate->getPositionY(), 246.4f, 0.01f);

    // 0.08 high, ten times as wide, 0.045 above the panel's top edge; the title on it in gold.
    CCSprite* titlePlate = spriteOf(dialog, "title_text_bg_3.png");
    ASSERT_NE(titlePlate, nullptr);
    EXPECT_NEAR(titlePlate->boundingBox().size.width, 256, 0.01f);
    EXPECT_NEAR(titlePlate->getPositionY(), 254.4f, 0.01f);
    MILabelTTF* title = dialog->getTitleLabel();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getParent(), dialog);
    EXPECT_STREQ(title->getString(), "Workers");
    const ccColor3B gold = title->getColor();
    EXPECT_EQ((std::vector<int>{gold.r, gold.g, gold.b}), (std::vector<int>{255, 204, 17}));
    EXPECT_TRUE(title->getPosition().equals(titlePlate->getPosition()));
    dialog->setTitle("Barracks");
    EXPECT_STREQ(title->getString(), "Barracks");

    // Each button in a menu of its own above the content, asked before the popup swallows the
    // touch; only the close button has a sound of its own.
    const std::vector<MIMenu*> menus = menusOf(dialog);
    ASSERT_EQ(menus.size(), 2u);
    for (MIMenu* menu : menus) {
        EXPECT_EQ(menu->getZOrder(), 100);
        EXPECT_EQ(menu->getTouchPriority(), -10);
    }
    ASSERT_NE(menus[0]->getClickSound(), nullptr);
    EXPECT_STREQ(menus[0]->getClickSound()->getCString(), "common_close.mp3");
    EXPECT_EQ(menus[1]->getClickSound(), nullptr);

    tick();
    const GLPixel green{0, 255, 0, 255};
    const GLPixel magenta{255, 0, 255, 255};
    const GLPixel red{255, 0, 0, 255};
    const GLPixel blue{0, 0, 255, 255};
    EXPECT_EQ(pixel(240, 230), green);
    EXPECT_EQ(pixel(140, 230), green);
    EXPECT_NE(pixel(240, 200), green);
    EXPECT_NE(pixel(240, 290), green);
    EXPECT_EQ(pixel(120, 254), magenta);
    EXPECT_NE(pixel(120, 270), magenta);
    // Close at the top right, help at the top left, 38.4 points square.
    EXPECT_EQ(pixel(385, 225), red);
    EXPECT_NE(pixel(400, 225), red);
    EXPECT_EQ(pixel(95, 225), blue);
    EXPECT_NE(pixel(80, 225), blue);
}

}  // namespace
