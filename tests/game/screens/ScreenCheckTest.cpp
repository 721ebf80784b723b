#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/ui/WidgetStageTest.h"
#include "scene/actions/CCMoveBy.h"
#include "scene/actions/CCMoveTo.h"
#include "scene/actions/CCRepeatForever.h"
#include "scene/actions/CCSequence.h"
#include "scene/extensions/CCScrollView.h"
#include "support/ScreenCheck.h"

namespace {

// A plain stage (not a checked screen), so each case builds exactly the fault it shows.
class ScreenCheckTest : public WidgetStageTest
{
protected:
    void SetUp() override
    {
        WidgetStageTest::SetUp();
        if (HasFatalFailure()) return;
        loadImage("dark.png", 8, 8, kDark);
        loadImage("light.png", 8, 8, kWhite);
    }

    // An image of the size with its lower left corner at the point.
    // A clipped vertical list of 200 x 100 at (100, 100) on the main layer.
    CCScrollView* verticalList()
    {
        CCScrollView* view = CCScrollView::create(CCSize(200, 100));
        view->setDirection(kCCScrollViewDirectionVertical);
        view->setClippingToBounds(true);
        view->setPosition(CCPoint(100, 100));
        mainLayer->addChild(view);
        return view;
    }

    CCSprite* image(const char* name, CCRect rect, int z = 0, CCNode* parent = nullptr)
    {
        CCSprite* sprite = CCSprite::createWithTexture(CCTextureCache::sharedTextureCache()->addImage(name));
        sprite->setAnchorPoint(CCPoint(0, 0));
        sprite->setPosition(rect.origin);
        sprite->setScaleX(rect.size.width / 8);
        sprite->setScaleY(rect.size.height / 8);
        (parent != nullptr ? parent : mainLayer)->addChild(sprite, z);
        return sprite;
    }

    // A label boxed to the rectangle, its text centred in it.
    CCLabelTTF* label(const char* text, CCRect rect, ccColor3B colour = ccColor3B{255, 255, 255}, int z = 0)
    {
        CCLabelTTF* shown = CCLabelTTF::create(text, "Helvetica", 16, rect.size, 1, 1);
        shown->setAnchorPoint(CCPoint(0, 0));
        shown->setPosition(rect.origin);
        shown->setColor(colour);
        shown->setTag(7);
        mainLayer->addChild(shown, z);
        return shown;
    }

    std::vector<std::string> check()
    {
        tick();
        return checkScreen("Stage", mainLayer);
    }

    static constexpr fixtures::Rgba kDark{40, 40, 60, 255};
};

TEST_F(ScreenCheckTest, PassesALabelThatFitsOverADarkPanel)
{
    image("dark.png", CCRect(100, 100, 200, 80));
    label("Upgrade", CCRect(120, 120, 160, 40));
    EXPECT_EQ(check(), std::vector<std::string>{});
}

TEST_F(ScreenCheckTest, NamesTheScreenTheLabelAndTheRuleOfEachFault)
{
    image("dark.png", CCRect(0, 0, 480, 320));
    // The title plate's width cuts the word; the text then needs a second line.
    label("Stronghold", CCRect(20, 260, 40, 20));
    EXPECT_EQ(check(), std::vector<std::string>{"Stage: CCLabelTTF tag 7 \"Stronghold\": text wider than its box"});
}

TEST_F(ScreenCheckTest, FindsTextsTooLargeForTheirBox)
{
    image("dark.png", CCRect(0, 0, 480, 320));
    struct Case
    {
        const char* text;
        CCSize box;
        const char* rule;
    } cases[] = {
        {"Barracks", CCSize(30, 24), "text wider than its box"},
        {"Train the troops of the next level", CCSize(120, 22), "text taller than its box"},
        {"Train", CCSize(120, 22), nullptr},
        {"Train the troops", CCSize(150, 50), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CCLabelTTF* shown = label(c.text, CCRect(40, 40, c.box.width, c.box.height));
        const std::vector<std::string> faults = check();
        if (c.rule == nullptr) {
            EXPECT_EQ(faults, std::vector<std::string>{});
        } else {
            ASSERT_EQ(faults.size(), 1u) << testing::PrintToString(faults);
            EXPECT_NE(faults[0].find(c.rule), std::string::npos) << faults[0];
        }
        shown->removeFromParentAndCleanup(true);
    }
}

TEST_F(ScreenCheckTest, FindsNodesOutOfTheWindowButNotBackgroundsLargerThanIt)
{
    // A dim backdrop larger than the window is not cut off.
    image("dark.png", CCRect(-20, -20, 520, 360));
    CCSprite* tab = image("dark.png", CCRect(450, 200, 60, 30));
    tab->setTag(3);
    EXPECT_EQ(check(), std::vector<std::string>{"Stage: CCSprite tag 3: outside the window at (450, 200) size 60 x 30"});
    tab->setPosition(CCPoint(410, 200));
    EXPECT_EQ(check(), std::vector<std::string>{});
}

TEST_F(ScreenCheckTest, LooksAtWhatAnEndingActionCarriesOnlyWhereItComesToRest)
{
    // A blow spinning past the window's edge on its way, with a mark riding on it.
    CCSprite* blow = image("dark.png", CCRect(440, 100, 60, 60));
    blow->setTag(3);
    image("dark.png", CCRect(0, 0, 8, 8), 0, blow)->setTag(4);
    blow->runAction(CCMoveTo::create(1.0f, CCPoint(450, 200)));
    // A pointer that bobs for ever is always where it is seen.
    CCSprite* pointer = image("dark.png", CCRect(-10, 250, 40, 40));
    pointer->setTag(5);
    pointer->runAction(CCRepeatForever::create(CCSequence::createWithTwoActions(
        CCMoveBy::create(0.5f, CCPoint(0, 10)), CCMoveBy::create(0.5f, CCPoint(0, -10)))));
    const std::vector<std::string> moving = check();
    ASSERT_EQ(moving.size(), 1u) << testing::PrintToString(moving);
    EXPECT_NE(moving[0].find("Stage: CCSprite tag 5: outside the window"), std::string::npos) << moving[0];
    // Come to rest outside: now it is a fault.
    pointer->stopAllActions();
    pointer->setPosition(CCPoint(20, 250));
    tick(1.5);
    EXPECT_EQ(check(), (std::vector<std::string>{"Stage: CCSprite tag 3: outside the window at (450, 200) size 60 x 60",
                                                 "Stage: CCSprite tag 4: outside the window at (450, 200) size 60 x 60"}));
}

TEST_F(ScreenCheckTest, HoldsRowsOfAScrollViewToItsClipAcrossTheScrollingOnly)
{
    image("dark.png", CCRect(0, 0, 480, 320));
    CCScrollView* view = verticalList();
    CCNode* container = view->getContainer();
    // Cut by the clip along the scrolling, and scrolled away: both as a list shows them.
    image("dark.png", CCRect(0, 80, 200, 40), 0, container);
    image("dark.png", CCRect(0, 300, 200, 40), 0, container);
    EXPECT_EQ(check(), std::vector<std::string>{});
    // Wider than the list: cut at its sides.
    image("dark.png", CCRect(-10, 20, 220, 40), 0, container)->setTag(5);
    EXPECT_EQ(check(),
              std::vector<std::string>{"Stage: CCSprite tag 5: outside its scroll view's clip at (90, 120) size 220 x 40"});
}

TEST_F(ScreenCheckTest, FindsAnImageDrawnOverTheTextOnlyWhenItIsAbove)
{
    image("dark.png", CCRect(0, 0, 480, 320));
    label("Owned", CCRect(100, 100, 120, 30), ccColor3B{255, 255, 255}, 1);
    CCSprite* block = image("dark.png", CCRect(90, 95, 80, 40), 2);
    block->setTag(9);
    EXPECT_EQ(check(), std::vector<std::string>{"Stage: CCLabelTTF tag 7 \"Owned\": covered by CCSprite tag 9"});
    mainLayer->reorderChild(block, 0);
    EXPECT_EQ(check(), std::vector<std::string>{});
}

TEST_F(ScreenCheckTest, OnAMapFindsOnlyTheMapsOwnImagesOverItsNames)
{
    // A map larger than the window, scrolled under it, with a city's name on it.
    CCSprite* map = image("dark.png", CCRect(-200, -200, 1000, 1000));
    CCLabelTTF* name = label("Me", CCRect(100, 100, 60, 30));
    name->retain();
    name->removeFromParentAndCleanup(false);
    name->setPosition(map->convertToNodeSpace(CCPoint(100, 100)));
    name->setScaleX(1 / map->getScaleX());
    name->setScaleY(1 / map->getScaleY());
    map->addChild(name, 1);
    name->release();
    // A list slid out over the map hides the name until the player scrolls it away.
    CCSprite* list = image("dark.png", CCRect(0, 90, 140, 60), 1);
    EXPECT_EQ(check(), std::vector<std::string>{});
    // An army of the map standing on the name hides it wherever the map is scrolled.
    list->removeFromParentAndCleanup(true);
    CCSprite* army = image("dark.png", CCRect(0, 0, 8, 8), 2, map);
    army->setPosition(map->convertToNodeSpace(CCPoint(90, 95)));
    army->setScaleX(80.0f / 8 / map->getScaleX());
    army->setScaleY(40.0f / 8 / map->getScaleY());
    army->setTag(9);
    EXPECT_EQ(check(), std::vector<std::string>{"Stage: CCLabelTTF tag 7 \"Me\": covered by CCSprite tag 9"});
}

TEST_F(ScreenCheckTest, JudgesLabelsInAScrollViewOnlyWhereItsClipShowsThem)
{
    image("dark.png", CCRect(0, 0, 480, 320));
    CCScrollView* view = verticalList();
    CCNode* container = view->getContainer();
    // A row whose name is hidden by an image drawn over it, and a pale name on a light row.
    image("dark.png", CCRect(0, 10, 200, 40), 0, container);
    CCLabelTTF* owned = label("Owned", CCRect(10, 15, 120, 30), ccColor3B{255, 255, 255}, 1);
    owned->removeFromParentAndCleanup(false);
    container->addChild(owned, 1);
    image("dark.png", CCRect(0, 10, 80, 40), 2, container)->setTag(9);
    image("light.png", CCRect(0, 60, 200, 30), 0, container);
    CCLabelTTF* pale = label("Stables", CCRect(10, 60, 120, 30), ccColor3B{255, 255, 200}, 1);
    pale->removeFromParentAndCleanup(false);
    container->addChild(pale, 1);
    const std::vector<std::string> shown = {
        "Stage: CCLabelTTF tag 7 \"Owned\": covered by CCSprite tag 9",
        "Stage: CCLabelTTF tag 7 \"Stables\": contrast 1.03 : 1 against what is under it",
    };
    struct Case
    {
        const char* where;
        CCPoint offset;
        std::vector<std::string> faults;
    } cases[] = {
        {"in the view", CCPoint(0, 0), shown},
        // The rows are scrolled below the view: nothing of them is drawn, so nothing is wrong.
        {"scrolled away", CCPoint(0, -200), {}},
        // Across the window from the view: the rows do not leak out of its clip next to a label.
        {"beside a label", CCPoint(250, 0), {}},
    };
    // Where the light row would leak to.
    CCLabelTTF* beside = label("Gold", CCRect(360, 160, 80, 30));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        view->setContentOffset(c.offset);
        EXPECT_EQ(check(), c.faults);
    }
    beside->removeFromParentAndCleanup(true);
}

TEST_F(ScreenCheckTest, MeasuresTheTextColourAgainstWhatIsDrawnUnderIt)
{
    struct Case
    {
        const char* background;
        ccColor3B colour;
        bool readable;
    } cases[] = {
        {"light.png", {255, 255, 255}, false},
        {"light.png", {255, 255, 0}, false},
        {"light.png", {20, 20, 20}, true},
        {"dark.png", {255, 255, 255}, true},
        {"dark.png", {255, 220, 0}, true},
        {"dark.png", {30, 80, 30}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.background) + " " + std::to_string(c.colour.r) + "," +
                     std::to_string(c.colour.g) + "," + std::to_string(c.colour.b));
        CCSprite* panel = image(c.background, CCRect(80, 80, 300, 120));
        CCLabelTTF* shown = label("Storage House", CCRect(100, 100, 260, 60), c.colour, 1);
        const std::vector<std::string> faults = check();
        if (c.readable) {
            EXPECT_EQ(faults, std::vector<std::string>{});
        } else {
            ASSERT_EQ(faults.size(), 1u) << testing::PrintToString(faults);
            EXPECT_NE(faults[0].find("against what is under it"), std::string::npos) << faults[0];
        }
        shown->removeFromParentAndCleanup(true);
        panel->removeFromParentAndCleanup(true);
    }
}

TEST_F(ScreenCheckTest, JudgesOverlappingLabelsEachAsIfDrawnAlone)
{
    struct Case
    {
        const char* layout;
        const char* panel;
        // The lower label, then the upper one: box and colour.
        CCRect lowerBox;
        ccColor3B lowerColour;
        CCRect upperBox;
        ccColor3B upperColour;
        std::vector<std::string> faults;
    } cases[] = {
        // What is under the upper text is the lower one, wherever their glyphs meet.
        {"the same text drawn twice", "dark.png", CCRect(100, 100, 160, 40), {255, 255, 255},
         CCRect(100, 100, 160, 40), {255, 255, 255},
         {"Stage: CCLabelTTF tag 8 \"Gold\": contrast 1.38 : 1 against what is under it"}},
        {"a pale text over a black copy", "light.png", CCRect(100, 100, 160, 40), {0, 0, 0},
         CCRect(100, 100, 160, 40), {255, 255, 230}, {}},
        // Each text is judged on its own pixels only, not on the other's in its box.
        {"boxes overlapping, texts apart", "dark.png", CCRect(100, 100, 200, 40), {30, 80, 30},
         CCRect(200, 100, 200, 40), {255, 255, 255},
         {"Stage: CCLabelTTF tag 7 \"Gold\": contrast 1.52 : 1 against what is under it"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        CCSprite* panel = image(c.panel, CCRect(0, 0, 480, 320));
        CCLabelTTF* lower = label("Gold", c.lowerBox, c.lowerColour, 1);
        CCLabelTTF* upper = label("Gold", c.upperBox, c.upperColour, 2);
        upper->setTag(8);
        EXPECT_EQ(check(), c.faults);
        upper->removeFromParentAndCleanup(true);
        lower->removeFromParentAndCleanup(true);
        panel->removeFromParentAndCleanup(true);
    }
}

TEST_F(ScreenCheckTest, FindsAnImageOverALabelBelowAnotherImageOverALabel)
{
    image("dark.png", CCRect(0, 0, 480, 320));
    label("Owned", CCRect(100, 100, 120, 30), ccColor3B{255, 255, 255}, 1);
    // A plate over the first label, holding a second label with its own plate over it.
    CCSprite* plate = image("dark.png", CCRect(90, 95, 80, 40), 2);
    plate->setTag(9);
    CCLabelTTF* inner = label("Stables", CCRect(300, 200, 120, 30));
    inner->removeFromParentAndCleanup(false);
    inner->setPosition(CCPoint((300 - 90) / 10.0f, (200 - 95) / 5.0f));
    inner->setScaleX(0.1f);
    inner->setScaleY(0.2f);
    plate->addChild(inner, 1);
    image("dark.png", CCRect(20, 20, 80, 40), 2, plate)->setTag(10);
    plate->getChildByTag(10)->setScaleX(1);
    plate->getChildByTag(10)->setScaleY(1);
    EXPECT_EQ(check(), (std::vector<std::string>{"Stage: CCLabelTTF tag 7 \"Owned\": covered by CCSprite tag 9",
                                                  "Stage: CCLabelTTF tag 7 \"Stables\": covered by CCSprite tag 10"}));
}

// Counts the draws of the scene it is part of.
class DrawCounter : public CCNode
{
public:
    void draw() override { ++draws; }
    int draws = 0;
};

TEST_F(ScreenCheckTest, DrawsTheSceneAFewTimesWhateverTheNumberOfLabels)
{
    image("dark.png", CCRect(0, 0, 480, 320));
    auto* counter = new DrawCounter;
    counter->autorelease();
    mainLayer->addChild(counter);
    auto drawsWith = [&](int labels) {
        std::vector<CCLabelTTF*> shown;
        for (int i = 0; i < labels; ++i)
            shown.push_back(label("Gold", CCRect(10 + 90 * (i % 5), 10 + 50 * (i / 5), 80, 40)));
        tick();
        counter->draws = 0;
        EXPECT_EQ(checkScreen("Stage", mainLayer), std::vector<std::string>{});
        for (CCLabelTTF* shownLabel : shown) shownLabel->removeFromParentAndCleanup(true);
        return counter->draws;
    };
    const int one = drawsWith(1);
    EXPECT_EQ(drawsWith(25), one);
    EXPECT_LE(one, 4);
}

TEST_F(ScreenCheckTest, LeavesTheFrameAsTheSceneDrawsIt)
{
    image("light.png", CCRect(0, 0, 480, 320));
    CCLabelTTF* shown = label("Gold", CCRect(200, 140, 80, 40), ccColor3B{20, 20, 20});
    tick();
    const std::vector<GLPixel> before = gl->readRegion(0, 0, kWidth, kHeight);
    checkScreen("Stage", mainLayer);
    EXPECT_TRUE(gl->readRegion(0, 0, kWidth, kHeight) == before);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->getColor().r, 20);
}

TEST(ContrastRatioTest, SpansOneToTwentyOne)
{
    const unsigned char black[3] = {0, 0, 0};
    const unsigned char white[3] = {255, 255, 255};
    const unsigned char grey[3] = {118, 118, 118};
    EXPECT_NEAR(contrastRatio(black, white), 21.0, 1e-6);
    EXPECT_NEAR(contrastRatio(white, white), 1.0, 1e-6);
    // The web's threshold for body text sits at this grey on white.
    EXPECT_NEAR(contrastRatio(grey, white), 4.54, 0.01);
}

}  // namespace
