/*
 * Measures the city's popups and top bar as they stand on the stage and compares them with the
 * layout's figures. One test swaps a string for a very long one, opens the popup showing it and
 * checks that the label's font has not shrunk; the other compares positions, sizes, colours and
 * drawing order. Boxes are compared as fractions of the parent, so the expectations don't depend
 * on the stage's size. Both tests share one screen and find popups by tag or type, so each popup
 * is closed before the next one opens.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <string>
#include <vector>

#include "core/CCArray.h"
#include "data/StringResCache.h"
#include "data/troops/TroopCache.h"
#include "framework/MIUtils.h"
#include "framework/ui/BrennmarPopupLayer.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "game/screens/city/CityBuildingTestSupport.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/GameScreens.h"
#include "screens/city/buildings/MyCityWorkerPopupLayer.h"
#include "screens/city/hud/MyCityForegroundLayer.h"
#include "screens/city/orders/BuildingLevelUpPopupLayer.h"
#include "screens/city/research/MyCityAcademyPopupLayer.h"
#include "screens/city/troops/HospitalTableView.h"
#include "screens/city/troops/MyCityHospitalPopupLayer.h"
#include "screens/city/troops/TroopTrainPopupLayer.h"
#include "screens/city/war/MyCityStrongholdDetailContainer.h"
#include "screens/city/war/MyCityStrongholdDetailPopupLayer.h"
#include "screens/city/war/MyCityStrongholdPopupLayer.h"
#include "screens/city/war/StrongholdTableView.h"
#include "game/data/DataTestSupport.h"

namespace {

// Far more than any of these boxes holds on one line at its font.
const std::string kLongText =
    "Averyveryverylongwordthatnoboxholds and more words after it, then more and more again, to the end";

class CityLayoutTest : public CityBuildingTest
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp returns from that function alone, so it is asked for
        // here before anything uses the player or the screen.
        CityBuildingTest::SetUp();
        if (HasFatalFailure()) return;
        registerWatchedGameScreens();
        for (int32_t id : {0, 1, 3, 4, 5, 7, 8, 9, 10, 11}) setBuildingLevel(id, 1);
        for (int32_t id : {101, 102, 103, 104, 201, 202, 301, 302, 303}) setResearch(id, 0);
    }

    // The string table with the key's text replaced.
    void setString(const char* key, const std::string& value)
    {
        // Each call starts from the sample file again, not from the last replacement, so at most
        // one key differs from the sample at a time.
        std::string strings = SampleBundle::sampleFile("stringsRes.xml");
        const std::string start = std::string("<string name=\"") + key + "\">";
        const size_t from = strings.find(start);
        ASSERT_NE(from, std::string::npos) << key;
        const size_t end = strings.find("</string>", from);
        ASSERT_NE(end, std::string::npos) << key;
        // Replaces just what lies between the tags. For the key "attack" the opening tag has 22
        // characters, so the text begins at from + 22 and runs up to end. The value goes in
        // unescaped and must hold no XML markup.
        strings.replace(from + start.size(), end - from - start.size(), value);
        data->bundle.download("stringsRes.xml", strings);
        // The table in memory still has the old texts; it is dropped so that load reads the file
        // just put in the bundle.
        StringResCache::sharedStringResCache()->unload();
        ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1);
    }

    template <typename Popup>
    Popup* showNamed(const char* name, int32_t value = 0)
    {
        // ASSERT can't be used in a function that returns a value, so a failure is recorded here
        // and the caller has to check for null.
        EXPECT_TRUE(ScreenSeams::showPopup(name, value)) << name;
        settle();
        // Takes the first popup of the type below the screen, which is the one just shown as long
        // as earlier ones of that type were closed.
        return nodesOf<Popup>(screen).empty() ? nullptr : nodesOf<Popup>(screen).front();
    }

    // The first label below the node whose text starts with the prefix.
    static MILabelTTF* labelStartingWith(CCNode* node, const std::string& prefix)
    {
        for (MILabelTTF* label : nodesOf<MILabelTTF>(node)) {
            // A text shorter than the prefix compares unequal, and a longer one matches on its
            // beginning: "30" finds "30" but also "300".
            if (std::string(label->getString()).compare(0, prefix.size(), prefix) == 0) return label;
        }
        return nullptr;
    }

    // The sprites below the node drawn with the image.
    static std::vector<CCSprite*> spritesOf(CCNode* node, const char* image)
    {
        std::vector<CCSprite*> found;
        // An image that was never loaded has no texture; the result is then empty instead of
        // holding sprites that have no texture themselves.
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->textureForKey(image);
        for (CCSprite* sprite : nodesOf<CCSprite>(node)) {
            if (texture != nullptr && sprite->getTexture() == texture) found.push_back(sprite);
        }
        return found;
    }

    // The font a label made by the screen with the fraction of the parent's height gets.
    static float fontOf(float fraction, CCNode* parent)
    {
        // A single letter in a box as large as the parent leaves the text's length no part in the
        // size, so this is the font a label has when nothing shrinks it.
        return MILabelTTF::create("x", fraction, CCRect(0.5f, 0.5f, 1, 1), parent, 0, 1, 1)->getFontSize();
    }

    // The node's box in fractions of its parent: centre x, centre y, width, height.
    static CCRect relativeBox(CCNode* node)
    {
        const CCSize size = node->getParent()->getContentSize();
        // boundingBox is in the parent's coordinates and includes the node's scale, so it can be
        // divided by the parent's size directly.
        const CCRect box = node->boundingBox();
        // The origin of the result holds the centre, not a corner. A node from x 100 to 300 in a
        // parent 800 wide gives x 0.25 and width 0.25.
        return CCRect((box.getMinX() + box.getMaxX()) / 2 / size.width, (box.getMinY() + box.getMaxY()) / 2 / size.height, box.size.width / size.width,
                      box.size.height / size.height);
    }

    // The ancestor of the node (or the node) that is a child of the parent.
    static CCNode* childOf(CCNode* parent, CCNode* node)
    {
        while (node != nullptr && node->getParent() != parent) node = node->getParent();
        // Null when the climb passes the root without meeting the parent, that is, when the node
        // isn't below it.
        return node;
    }

    // Whether the parent draws a before b.
    static bool drawnBefore(CCNode* parent, CCNode* a, CCNode* b)
    {
        CCNode* first = childOf(parent, a);
        CCNode* second = childOf(parent, b);
        // A node outside the parent has no place in its drawing order; false makes the caller's
        // expectation fail without a null being dereferenced.
        if (first == nullptr || second == nullptr) return false;
        // Siblings are drawn from low to high z-order, and their place among the children decides
        // between equal ones. Two nodes inside the same child are the same sibling here, so the
        // answer for them is false.
        if (first->getZOrder() != second->getZOrder()) return first->getZOrder() < second->getZOrder();
        // Drawing keeps the children in the order they were drawn.
        CCArray* children = parent->getChildren();
        return children->indexOfObject(first) < children->indexOfObject(second);
    }

    // Closes every popup the screen shows and lets them go.
    void closePopups()
    {
        CCArray* children = screen->getChildren();
        // The popups are gathered before any is closed, because closing one may change the array
        // being walked.
        std::vector<BrennmarPopupLayer*> popups;
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            if (auto* popup = dynamic_cast<BrennmarPopupLayer*>(children->objectAtIndex(i))) popups.push_back(popup);
        }
        for (BrennmarPopupLayer* popup : popups) popup->onCloseButton();
        // Closing takes time to play out, so the check that none is left comes after the wait.
        settle();
        ASSERT_TRUE(nodesOf<BrennmarPopupLayer>(screen).empty());
    }

    // The row of the stronghold's table with a text starting with the prefix.
    static CCTableViewCell* strongholdRowShowing(MyCityStrongholdPopupLayer* popup, const std::string& prefix)
    {
        if (popup == nullptr || popup->getTable() == nullptr) return nullptr;
        // Goes through the cells that exist in the table at the moment; null when none of them
        // shows the text.
        for (CCTableViewCell* cell : nodesOf<CCTableViewCell>(popup->getTable())) {
            if (labelStartingWith(cell, prefix) != nullptr) return cell;
        }
        return nullptr;
    }
};

// Compares two boxes given as fractions of the parent, as relativeBox makes them. A tolerance of
// 0.003 is 2.4 points in a parent 800 wide; the height is allowed a little more.
void expectBox(const CCRect& actual, const CCRect& expected)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 0.003f);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 0.003f);
    EXPECT_NEAR(actual.size.width, expected.size.width, 0.003f);
    EXPECT_NEAR(actual.size.height, expected.size.height, 0.005f);
}

// Runs each case with its own string replaced. A label that shrank its text to fit would report a
// smaller font than fontOf gives for the same fraction and parent, so equal sizes show that the
// long text was left to wrap.
TEST_F(CityLayoutTest, ALongTextKeepsItsLabelsFontAndWrapsInItsBox)
{
    addTroop(1, 10, 0);
    struct Case
    {
        const char* name;
        const char* key;
        float fraction;
        // The label showing the key's text, and the node its font is a fraction of.
        std::function<std::pair<MILabelTTF*, CCNode*>()> open;
    } cases[] = {
        {"academy's idle text", "no_research_is_going", 0.03996f,
         [&] {
             auto* academy = showNamed<MyCityAcademyPopupLayer>("MyCityAcademyPopupLayer", 7);
             CCNode* label = academy != nullptr ? academy->getNoResearchLabel() : nullptr;
             return std::make_pair(dynamic_cast<MILabelTTF*>(label), static_cast<CCNode*>(academy));
         }},
        {"training statistic", "attack", 0.03724f,
         [&] {
             // The statistic's label puts a colon after the name, so it is part of the prefix
             // looked for.
             auto* train = open(TroopTrainPopupLayer::create(0, TroopCache::sharedTroopCache()->getTroop(1)));
             return std::make_pair(labelStartingWith(train, kLongText + ":"), static_cast<CCNode*>(train));
         }},
        {"storage house row's name", "protection_capacity", 0.042f,
         [&] {
             CCNode* storage = nullptr;
             // If the popup isn't shown, the lookup by tag below gives null and the assertions in
             // the loop report it under the case's name.
             if (ScreenSeams::showPopup("MyCityStorageHousePopupLayer", 8)) settle();
             storage = screen->getChildByTag(3600000);
             return std::make_pair(labelStartingWith(storage, kLongText), storage);
         }},
        {"level-up time", "build_time", 0.04f,
         [&] {
             BuildingLevelUpPopupLayer* levelUp = open(BuildingLevelUpPopupLayer::create(BuildingLevelUpPopupLayer::kBuilding, 8));
             return std::make_pair(levelUp != nullptr ? levelUp->getTimeLabel() : nullptr, static_cast<CCNode*>(levelUp));
         }},
        {"stronghold's income row", "total_troop", 0.2f,
         [&] {
             auto* stronghold = showNamed<MyCityStrongholdPopupLayer>("MyCityStrongholdPopupLayer");
             CCTableViewCell* row = strongholdRowShowing(stronghold, kLongText);
             // The fraction is of the row's height, not the popup's, so the row is returned as the
             // node to measure by.
             return std::make_pair(labelStartingWith(row, kLongText), static_cast<CCNode*>(row));
         }},
        {"stronghold's detail figure", "total_income", 0.05f,
         [&] {
             auto* detail = open(MyCityStrongholdDetailPopupLayer::create(800001));
             MyCityStrongholdDetailContainer* container = detail != nullptr ? detail->getContainer() : nullptr;
             return std::make_pair(labelStartingWith(container, kLongText), static_cast<CCNode*>(container));
         }},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text is replaced before the popup is made, so that its labels are built with the
        // long one.
        setString(c.key, kLongText);
        const std::pair<MILabelTTF*, CCNode*> shown = c.open();
        ASSERT_NE(shown.first, nullptr);
        ASSERT_NE(shown.second, nullptr);
        settle();
        EXPECT_FLOAT_EQ(shown.first->getFontSize(), fontOf(c.fraction, shown.second));
        // A popup left open could be found in place of the next case's, since the lookups take the
        // first match below the screen.
        closePopups();
    }
}

// Opens one popup after another and holds its parts against the layout's fractions. Widths are
// worked out from the pictures' proportions through imageWidthRatio, so they follow the art that
// is loaded.
TEST_F(CityLayoutTest, PanelsTabsAndRowsStandWhereTheLayoutPutsThem)
{
    // The 30 wounded are the number the hospital slot is recognised by near the end of the test.
    addTroop(1, 10, 30);
    // Panels of the tabbed popups: the width their picture has at their height, their tabs made
    // first so that the panel lies over the tabs' inner ends.
    struct Tabbed
    {
        const char* name;
        int32_t building;
        const char* panel;
        float height;
        const char* tab;
        int tag;
    } tabbed[] = {
        {"MyCityAcademyPopupLayer", 7, "bg_popup_21.png", 0.9f, "troop", 3700000},
        {"MyCityBarrackPopupLayer", 9, "bg_popup_12.png", 0.8f, "militia", 4300000},
        {"MyCityHallOfWarPopupLayer", 11, "bg_popup_26.png", 0.8f, "main_page", 4700000},
    };
    for (const Tabbed& c : tabbed) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ScreenSeams::showPopup(c.name, c.building));
        settle();
        CCNode* popup = screen->getChildByTag(c.tag);
        ASSERT_NE(popup, nullptr);
        const std::vector<CCSprite*> panels = spritesOf(popup, c.panel);
        ASSERT_FALSE(panels.empty());
        // The picture's own proportions fix the width once the height is given, so a stretched
        // panel fails here even if its height is right.
        expectBox(relativeBox(panels.front()),
                  CCRect(0.5f, 0.4575f, imageWidthRatio(c.panel, c.height, popup), c.height));
        CCNode* tab = buttonWithText(popup, text(c.tab));
        ASSERT_NE(tab, nullptr);
        EXPECT_TRUE(drawnBefore(popup, tab, panels.front()));
        // The tab's two looks: white on the one to tap, gold on the selected one, both shadowed,
        // neither on a z-order of its own.
        std::vector<std::string> looks;
        // Collects every button bearing the tab's text, since the selected and the unselected look
        // are separate buttons. A missing look or a third one makes the list differ from the
        // expected two.
        for (ButtonLabelTTF* button : nodesOf<ButtonLabelTTF>(popup)) {
            MILabelTTF* label = button->getLabel();
            if (label == nullptr || text(c.tab) != label->getString()) continue;
            const ccColor3B colour = label->getColor();
            looks.push_back(std::to_string(colour.r) + "," + std::to_string(colour.g) + "," + std::to_string(colour.b) +
                            (label->getShadowLabel() != nullptr ? " shadowed" : ""));
            EXPECT_EQ(childOf(popup, button)->getZOrder(), 0);
        }
        // Sorting frees the comparison from the order in which the buttons were made: as strings,
        // "255,204,17" comes before "255,255,255".
        std::sort(looks.begin(), looks.end());
        EXPECT_EQ(looks, (std::vector<std::string>{"255,204,17 shadowed", "255,255,255 shadowed"}));
        closePopups();
    }

    // A figure row: its name right-aligned in a box of the whole width ending where the icon starts.
    ASSERT_TRUE(ScreenSeams::showPopup("MyCityStorageHousePopupLayer", 8));
    settle();
    CCNode* storage = screen->getChildByTag(3600000);
    ASSERT_NE(storage, nullptr);
    const float storageWidth = imageWidthRatio("bg_popup_20.png", 0.8f, storage);
    MILabelTTF* protection = labelStartingWith(storage, text("protection_capacity"));
    ASSERT_NE(protection, nullptr);
    // The box is as wide as the popup, so its centre lies half a popup left of its right end. With
    // a panel width of 0.6 the end is at 0.5 - 0.09 = 0.41 and the centre at -0.09; most of the
    // box is off the popup, which doesn't matter to right-aligned text.
    expectBox(relativeBox(protection), CCRect(0.5f - 0.15f * storageWidth - 0.5f, 0.4915f, 1.0f, 0.084f));
    closePopups();

    // The level-up time ends at the button's left edge in a box of 0.9 of the panel.
    BuildingLevelUpPopupLayer* levelUp = open(BuildingLevelUpPopupLayer::create(BuildingLevelUpPopupLayer::kBuilding, 8));
    ASSERT_NE(levelUp, nullptr);
    ASSERT_NE(levelUp->getTimeLabel(), nullptr);
    expectBox(relativeBox(levelUp->getTimeLabel()),
              CCRect(0.5f - imageWidthRatio("bg_button_7.png", 0.1f, levelUp), 0.1395f,
                     0.9f * imageWidthRatio("bg_popup_10.png", 0.8f, levelUp), 0.08f));
    closePopups();

    // The worker popup's texts each take the list's inner width from where they start.
    auto* workers = open(dynamic_cast<MyCityWorkerPopupLayer*>(ScreenSeams::createPopup("MyCityWorkerPopupLayer", 9)));
    ASSERT_NE(workers, nullptr);
    {
        const float w = imageWidthRatio("bg_popup_10.png", 0.8f, workers);
        const float inner = 0.9f * w;
        // The list is centred in the popup: with w = 0.6, inner is 0.54 and left is 0.23.
        const float left = 0.5f - inner / 2;
        const float wi = imageWidthRatio("tag_food.png", 0.08f, workers);
        // A label's centre is its starting point plus half of inner. With left 0.23, inner 0.54
        // and an icon 0.05 wide, the text starts at 0.28 and the centre is 0.55.
        expectBox(relativeBox(workers->getAvailableLabel()), CCRect(left + wi + inner / 2, 0.7595f, inner, 0.08f));
        // The centre of the row's icon, which stands a hundredth of inner in from the list's edge;
        // half an icon further on is where the count starts.
        const float x1 = left + 0.01f * inner + wi / 2;
        expectBox(relativeBox(workers->getCountLabel(0)), CCRect(x1 + wi / 2 + inner / 2, 0.59782f, inner, 0.08f));
        // This text starts near the middle, at 0.23 + 0.243 + 0.018 = 0.491 for w = 0.6, yet keeps
        // the full inner width, so its box may reach past the popup's right edge.
        expectBox(relativeBox(workers->getAddLabel()),
                  CCRect(left + 0.45f * inner + 0.03f * w + inner / 2, 0.1395f, inner, 0.08f));
    }
    closePopups();

    // A stronghold row's title on its plate, both the plate's width.
    auto* stronghold = showNamed<MyCityStrongholdPopupLayer>("MyCityStrongholdPopupLayer");
    CCTableViewCell* row = strongholdRowShowing(stronghold, text("total_troop"));
    ASSERT_NE(row, nullptr);
    {
        // The frame's width, from which the plate and the title are both placed.
        const float a = imageWidthRatio("frame_quality_0.png", 0.9f, row);
        const float b = imageWidthRatio("bg_text_1.png", 0.3f, row);
        const std::vector<CCSprite*> plates = spritesOf(row, "bg_text_1.png");
        ASSERT_EQ(plates.size(), 1u);
        expectBox(relativeBox(plates.front()), CCRect(a + 0.035f + b / 2, 0.725f, b, 0.3f));
        MILabelTTF* title = labelStartingWith(row, text("total_troop"));
        ASSERT_NE(title, nullptr);
        // The title starts 0.01 further right than its plate. With a = 0.2 and b = 0.4 the plate
        // runs from 0.235 to 0.635 and the title from 0.245 to 0.645.
        expectBox(relativeBox(title), CCRect(a + 0.045f + b / 2, 0.725f, b, 0.3f));
    }
    closePopups();

    // A hospital slot's frame is drawn last, over its numbers.
    MyCityHospitalPopupLayer* hospital = open(MyCityHospitalPopupLayer::create());
    ASSERT_NE(hospital, nullptr);
    {
        const std::vector<CCTableViewCell*> cells = nodesOf<CCTableViewCell>(hospital);
        ASSERT_FALSE(cells.empty());
        CCNode* cell = cells.front();
        const std::vector<CCSprite*> frames = spritesOf(cell, "frame_quality_0.png");
        // Finds the slot's number by the 30 wounded added at the start.
        MILabelTTF* wounded = labelStartingWith(cell, "30");
        ASSERT_FALSE(frames.empty());
        ASSERT_NE(wounded, nullptr);
        EXPECT_TRUE(drawnBefore(cell, wounded, frames.front()));
    }
    closePopups();

    // The top row's resource icons at their full height.
    MyCityForegroundLayer* hud = MyCityForegroundLayer::create(screen);
    ASSERT_NE(hud, nullptr);
    tick();
    for (const char* icon : {"tag_gold.png", "tag_silver.png", "tag_food.png", "tag_ore.png", "tag_militia.png"}) {
        SCOPED_TRACE(icon);
        const std::vector<CCSprite*> icons = spritesOf(hud, icon);
        ASSERT_FALSE(icons.empty());
        const CCRect box = relativeBox(icons.front());
        // The origin is the centre here. At 0.96 with a height of 0.0936 the icon reaches 0.96 +
        // 0.0468 = 1.0068, slightly over the top edge, so an icon cut down to fit would fail.
        EXPECT_NEAR(box.origin.y, 0.96f, 0.003f);
        EXPECT_NEAR(box.size.height, 0.0936f, 0.003f);
        // All five icons are held to the width of the food picture, whichever picture they show.
        EXPECT_NEAR(box.size.width, imageWidthRatio("tag_food.png", 0.0936f, hud), 0.003f);
    }
    // closePopups looks for popup layers alone, so the bar is taken off by hand.
    hud->removeFromParentAndCleanup(true);
}

}  // namespace
