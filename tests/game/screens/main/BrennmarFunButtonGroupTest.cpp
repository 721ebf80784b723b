/*
 * Drives the row of function buttons the way a player does, on a connected game screen with a
 * scripted server behind it. SetUp swaps the factories of the popups and of the campaign layer for
 * recorders that make nothing, so an opened screen becomes a line in opened and, for popups, a
 * description in openedObjects. A test unlocks the functions, scripts replies, presses a button by
 * name and then compares the frames the server got, the recorded lines, the toast or the counters.
 * Pressing goes through reveal, since a button outside the row has no cell to tap.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "core/CCArray.h"
#include "core/CCInteger.h"
#include "data/items/ShopGroup.h"
#include "framework/MIUtils.h"
#include "framework/ui/CircleNumSprite.h"
#include "game/screens/PiecePlace.h"
#include "game/screens/main/HudTestSupport.h"
#include "protocol/alliance/ProtocolAllianceQueryMember.h"
#include "protocol/mail/ProtocolQueryContact.h"
#include "protocol/mail/ProtocolQueryMailList.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/GameScreens.h"
#include "screens/main/BrennmarFunButtonGroup.h"
#include "screens/main/BrennmarFunButtonGroupTableView.h"
#include "support/ScreenSnapshot.h"

namespace {

const char* const kFunctions[] = {"settings", "quest", "campaign", "mail", "alliance", "inventory", "gear",
                                  "forge",    "shop",  "demesne",  "rank", "contact",  "help"};

class BrennmarFunButtonGroupTest : public HudScreenTest
{
protected:
    // The recorders and the group come after the base fixture, which supplies the screen that the
    // group is placed on.
    void SetUp() override
    {
        HudScreenTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here; going on would build the group on a screen that may not exist.
        if (HasFatalFailure()) return;
        for (const char* popup :
             {"SettingsPopupLayer", "GearPopupLayer", "GearForgePopupLayer", "PurchasePopupLayer",
              "HelpGroupListPopupLayer", "ContactPopupLayer", "MailListPopupLayer", "AlliancePopupLayer",
              "NoAlliancePopupLayer", "InventoryPopupLayer", "NobleTitlePopupLayer", "QuestListPopupLayer"}) {
            ScreenSeams::setPopup(popup, [this, popup](int32_t value, CCObject* object) -> MIPopupLayer* {
                // The line is the factory's name and the value it was given, so "GearPopupLayer 0"
                // tells both which screen was asked for and with what.
                opened.push_back(std::string(popup) + " " + std::to_string(value));
                openedObjects.push_back(describe(object));
                // No popup is made, so nothing comes to lie over the row and the next button can
                // be pressed in the same test.
                return nullptr;
            });
        }
        // The campaign replaces the main layer instead of opening a popup, so it has its own kind
        // of factory. Its object is not recorded: openedObjects gets no entry for it.
        ScreenSeams::setMainLayer("CampaignMainLayer", [this](int32_t value, CCObject*) -> MILayer* {
            opened.push_back("CampaignMainLayer " + std::to_string(value));
            return nullptr;
        });
        // The rect is given in fractions, not points, and -5 is the touch priority.
        group = BrennmarFunButtonGroup::create(CCRect(0.5f, 0.08f, 1.0f, 0.16f), -5, screen);
    }

    void TearDown() override
    {
        // The last mail box is static and outlives the group. Without the reset, the 2 set by one
        // test would show up in the mail query of the next.
        BrennmarFunButtonGroup::setLastMailBox(0);
        HudScreenTest::TearDown();
    }

    // Finds the button's index by its name in the table's data, then asks the table for the cell.
    // Null means either that no button has the name or that the table holds no cell for that index
    // at the moment, as for a button scrolled out of the row.
    CCTableViewCell* cellOf(const char* name)
    {
        CCArray* data = group->getTableView()->getData();
        for (unsigned int i = 0; i < data->count(); ++i) {
            if (std::string(static_cast<CCString*>(data->objectAtIndex(i))->getCString()) == name)
                return group->getTableView()->cellAtIndex(i);
        }
        return nullptr;
    }

    // The row holds fewer buttons than there are: the player drags it until the button is
    // whole on screen, then taps it.
    void press(const char* name)
    {
        // A fatal failure inside reveal ends only reveal, not this method, so the cell is checked
        // again below before it is tapped.
        reveal(name);
        CCTableViewCell* cell = cellOf(name);
        ASSERT_NE(cell, nullptr) << name << " is not on screen";
        tapOn(cell);
        tick();
    }

    // Drags the row a third of its width at a time towards the button until its middle lies
    // well inside the row.
    void reveal(const char* name)
    {
        BrennmarFunButtonGroupTableView* table = group->getTableView();
        CCArray* data = table->getData();
        // Stays -1 for a name the data does not hold; the assertion after the loop stops before a
        // position is worked out from it.
        int index = -1;
        for (unsigned int i = 0; i < data->count(); ++i) {
            if (std::string(static_cast<CCString*>(data->objectAtIndex(i))->getCString()) == name)
                index = static_cast<int>(i);
        }
        ASSERT_GE(index, 0) << name;
        const float view = table->getViewSize().width;
        // The cells share the content's width equally, so one division gives the width of any of
        // them.
        const float cell = table->getContentSize().width / static_cast<float>(data->count());
        // The drags start from the middle of the row, in world coordinates, which leaves room for
        // a third of the width on either side.
        const CCPoint middle = table->convertToWorldSpace(CCPoint(view / 2, table->getViewSize().height / 2));
        for (int drag = 0; drag < 12; ++drag) {
            // The button's middle as seen in the row: the content offset goes negative as the row
            // scrolls on. With a view of 960, cells of 160 and offset 0, button 12 has its middle
            // at 12.5 * 160 = 2000.
            const float centre = table->getContentOffset().x + (static_cast<float>(index) + 0.5f) * cell;
            // The middle must keep a quarter of a cell from both ends, here 40 to 920. A button
            // already there needs no drag at all.
            if (centre >= cell / 4 && centre <= view - cell / 4) return;
            // Too far left drags to the right, otherwise to the left. In the example a step is
            // -320, so if the row follows the finger exactly, the middle goes 2000, 1680, 1360,
            // 1040, 720 and four drags are enough.
            const float step = (centre < cell / 4 ? 1.0f : -1.0f) * view / 3;
            // World y grows upwards while the touch position is counted from the top, hence the
            // flip.
            const float y = kHeight - middle.y;
            // The qualification is needed: this class's press(const char*) hides the base method
            // of the same name, which takes a position.
            HudScreenTest::press(middle.x, y);
            // Ten small moves with a frame after each make this a drag the table can follow, not
            // one jump.
            for (int i = 1; i <= 10; ++i) {
                moveTo(middle.x + step * static_cast<float>(i) / 10, y);
                tick();
            }
            // The next round reads the content offset again, so the frames after the release
            // matter: measured while the row still glides, the middle would be out of date.
            release(middle.x + step, y);
            // Until the row has come to rest.
            for (int i = 0; i < 90; ++i) tick();
        }
        // Twelve drags of a third of the view add up to four view widths; a button not reached by
        // then counts as unreachable.
        FAIL() << name << " could not be dragged into the row";
    }

    // The number the counter of the button shows, 0 when it shows none.
    int counterOf(const char* name)
    {
        // Does not scroll. A button without a cell at the moment gives 0 just like one whose
        // counter is hidden, so a test that expects 0 should know that the button is in the row.
        CCTableViewCell* cell = cellOf(name);
        auto* counter =
            cell != nullptr ? dynamic_cast<CircleNumSprite*>(cell->getChildByTag(601030)) : nullptr;
        if (counter == nullptr || !counter->isVisible()) return 0;
        std::vector<std::string> texts = textsBelow(counter);
        // A visible counter without any text gives -1, which keeps it apart from a hidden one.
        return texts.empty() ? -1 : std::stoi(texts.front());
    }

    // Building 0 is the one whose level the locks are tested against; the tests of locked
    // functions set it to 1.
    void unlockEverything() { setBuildingLevel(0, 10); }

    // What the screen was handed, read while it is alive: the numbers or shop group types of a
    // list, the class of anything else.
    static std::string describe(CCObject* object)
    {
        // Must come first: typeid of a dereferenced null pointer throws.
        if (object == nullptr) return "null";
        auto* list = dynamic_cast<CCArray*>(object);
        // Gives the class of the object itself, not CCObject, but in the compiler's own spelling.
        // Tests therefore look for the class name within it instead of comparing the whole text.
        if (list == nullptr) return typeid(*object).name();
        std::string text = "[";
        // Entries are followed by a space, the last one too: the numbers 6 and 0 give "[6 0 ]", a
        // shop group of type 102 gives "[group102 ]". An item of another class adds nothing.
        for (unsigned int i = 0; i < list->count(); ++i) {
            CCObject* item = list->objectAtIndex(i);
            if (auto* number = dynamic_cast<CCInteger*>(item))
                text += std::to_string(number->getValue()) + " ";
            if (auto* group = dynamic_cast<ShopGroup*>(item))
                text += "group" + std::to_string(group->getType()) + " ";
        }
        return text + "]";
    }

    // Not owned here: the screen's node tree keeps it alive. A test that removes the group from
    // its parent has to set this again before using the helpers.
    BrennmarFunButtonGroup* group = nullptr;
    std::vector<std::string> opened;
    // Filled by the popup recorders only, so its entries do not line up with opened once the
    // campaign has been opened.
    std::vector<std::string> openedObjects;
};

TEST_F(BrennmarFunButtonGroupTest, EachButtonSendsItsQueryOrOpensItsScreen)
{
    unlockEverything();
    // Comes back as the first field of the mail query in the table below.
    BrennmarFunButtonGroup::setLastMailBox(2);
    // The replies are scripted to fail, which separates the two halves: here the query is checked,
    // while the screens that a good reply opens have their own test.
    for (int32_t code : {40801, 40451, 40201, 40304, 40006, 40751, 40153}) script(code, Wire(), 20009);
    struct Case
    {
        const char* button;
        int32_t request;     // 0: none
        Wire fields;         // after the code
        const char* screen;  // null: none at once
    };
    // The rank row is the one with neither a request nor a screen; the toast is looked at once,
    // after the loop.
    const std::vector<Case> cases = {
        {"settings", 0, Wire(), "SettingsPopupLayer 0"},
        {"quest", 40801, Wire(), nullptr},
        {"campaign", 40451, Wire(), nullptr},
        {"mail", 40201, Wire().i32(2).i64(-1), nullptr},
        {"alliance", 40304, Wire(), nullptr},
        {"inventory", 40006, Wire(), nullptr},
        {"gear", 0, Wire(), "GearPopupLayer 0"},
        {"forge", 0, Wire(), "GearForgePopupLayer 0"},
        {"shop", 0, Wire(), "PurchasePopupLayer 0"},
        {"demesne", 40751, Wire(), nullptr},
        {"rank", 0, Wire(), nullptr},
        {"contact", 40153, Wire().i32(1), nullptr},
        {"help", 0, Wire(), "HelpGroupListPopupLayer 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        opened.clear();
        // Frames pile up over the loop, so the count before the tap marks where this button's
        // request begins.
        const size_t before = server.frames().size();
        press(c.button);
        if (c.request != 0) {
            // A failed reply takes the overlay away and opens nothing.
            ASSERT_TRUE(roundTrip(before));
            EXPECT_EQ(server.frames().back().code, c.request);
            // Compares the bytes after the code, so a field too many, missing or in the wrong
            // order fails as well.
            EXPECT_EQ(lastRequest(c.request), c.fields.bytes());
        } else {
            // Gives a query, had the tap caused one, a chance to go out before the frames are
            // counted.
            pumpOnce();
            EXPECT_EQ(server.frames().size(), before);
        }
        if (c.screen != nullptr) {
            EXPECT_EQ(opened, std::vector<std::string>{c.screen});
        } else {
            EXPECT_TRUE(opened.empty());
        }
    }
    EXPECT_EQ(toastText(), text("feature_not_available"));
}

TEST_F(BrennmarFunButtonGroupTest, TheGearAndShopButtonsHandTheirListsToTheScreen)
{
    unlockEverything();
    press("gear");
    // The list starts with 6 and then runs from 0 to 5; the order is part of what is checked.
    EXPECT_EQ(openedObjects, std::vector<std::string>{"[6 0 1 2 3 4 5 ]"});

    openedObjects.clear();
    press("shop");
    // Every tab of the bundle's shop that exists, in the button's order.
    std::string expected = "[";
    for (int32_t type : {102, 105, 106, 101, 103, 104}) {
        if (Shop::sharedShop()->getShopGroup(type) != nullptr)
            expected += "group" + std::to_string(type) + " ";
    }
    EXPECT_EQ(openedObjects, std::vector<std::string>{expected + "]"});
    // Without a single group in the bundle both sides would be "[]" and the comparison above would
    // prove nothing.
    EXPECT_NE(expected, "[");
}

TEST_F(BrennmarFunButtonGroupTest, ALockedFunctionShowsWhatUnlocksItAndSendsNothing)
{
    // The bundle locks these three behind stronghold levels.
    setBuildingLevel(0, 1);
    for (const char* button : {"campaign", "alliance", "gear"}) {
        SCOPED_TRACE(button);
        const size_t before = server.frames().size();
        opened.clear();
        press(button);
        pumpOnce();
        EXPECT_EQ(server.frames().size(), before);
        EXPECT_TRUE(opened.empty());
    }
    opened.clear();
    // Pressed once more because the toast left by the loop belongs to its last button, gear.
    press("campaign");
    EXPECT_EQ(toastText(), FeatureUnlockCache::sharedFeatureUnlockCache()->getLockedText(0));
    // Guards the line above, which would also hold if both texts were empty.
    EXPECT_NE(toastText(), "");
}

TEST_F(BrennmarFunButtonGroupTest, AButtonQueryOpensItsScreenOnceAndARefreshNever)
{
    unlockEverything();
    // These replies succeed with next to no content. The two zeros for the alliance lead to
    // NoAlliancePopupLayer, not AlliancePopupLayer.
    script(40801, Wire().i32(0));
    script(40201, Wire().i32(3).i32(1).i32(0));
    script(40153, Wire().i32(0));
    script(40304, Wire().i32(0).i32(0));
    script(40006, Wire().i32(0));
    script(40751, Wire().i32(1).i32(2).i32(3).i32(4));
    script(40451, Wire().i32(0));

    struct Case
    {
        const char* button;
        const char* screen;
    };
    for (const Case& c :
         {Case{"quest", "QuestListPopupLayer 0"}, Case{"mail", "MailListPopupLayer 0"},
          Case{"contact", "ContactPopupLayer 0"}, Case{"alliance", "NoAlliancePopupLayer 0"},
          Case{"inventory", "InventoryPopupLayer 0"}, Case{"demesne", "NobleTitlePopupLayer 0"},
          Case{"campaign", "CampaignMainLayer -1"}}) {
        SCOPED_TRACE(c.button);
        opened.clear();
        const size_t before = server.frames().size();
        press(c.button);
        ASSERT_TRUE(roundTrip(before));
        // The whole list is compared, so a screen opened twice for one reply fails too.
        EXPECT_EQ(opened, std::vector<std::string>{c.screen});
    }

    // The mail reply carries its counts to the mail list.
    opened.clear();
    openedObjects.clear();
    const size_t before = server.frames().size();
    press("mail");
    ASSERT_TRUE(roundTrip(before));
    ASSERT_EQ(openedObjects.size(), 1u);
    EXPECT_NE(openedObjects[0].find("ProtocolQueryMailList"), std::string::npos) << openedObjects[0];

    // Refreshes sent by the open screens themselves pass the group by.
    opened.clear();
    // Sent directly and not by a tap, so the group meets replies to queries it did not make. The
    // round trips run one at a time, and nothing may have been opened after the last.
    for (MIProtocol* refresh : std::vector<MIProtocol*>{
             new ProtocolQueryMailList(0, 1, -1), new ProtocolQueryContact(1, 1),
             new ProtocolQueryContact(1, 2), new ProtocolAllianceQueryMember(nullptr, 1)}) {
        const size_t sent = server.frames().size();
        MI::sharedMI()->sendProtocol(refresh, false);
        ASSERT_TRUE(roundTrip(sent));
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(BrennmarFunButtonGroupTest, AFailedReplyOpensNothingAndSaysNothing)
{
    unlockEverything();
    script(40801, Wire(), 20009);
    const size_t before = server.frames().size();
    press("quest");
    ASSERT_TRUE(roundTrip(before));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(toastText(), "");
}

TEST_F(BrennmarFunButtonGroupTest, CountersFollowThePlayerWithinASecond)
{
    setBuildingLevel(0, 10);
    struct Case
    {
        int32_t energy;
        int campaign;
    };
    // The counter is the energy divided by 6 and rounded down: 5 gives 0, 6 and 11 give 1, 12
    // gives 2. The cases sit on both sides of each step.
    for (const Case& c : {Case{5, 0}, Case{6, 1}, Case{11, 1}, Case{12, 2}}) {
        setProperty(Wire().i32(800006).i32(c.energy).i64(0));
        // Called directly, so the loop need not wait for the one-second tick; the tick itself is
        // tested further down.
        group->updateBySecond();
        EXPECT_EQ(counterOf("campaign"), c.campaign) << c.energy;
    }
    EXPECT_EQ(counterOf("mail"), 0);
    // Property 800501 feeds the mail counter and 800502 the alliance counter, while the quest
    // counter comes from the player's badge count.
    setProperty(Wire().i32(800501).i32(3));
    setProperty(Wire().i32(800502).i32(2));
    Player::sharedPlayer()->setQuestBadgeCount(4);
    // The main layer's one-second tick reaches the group.
    tick(1.1);
    EXPECT_EQ(counterOf("mail"), 3);
    EXPECT_EQ(counterOf("alliance"), 2);
    EXPECT_EQ(counterOf("quest"), 4);
    EXPECT_EQ(counterOf("settings"), 0);
    tick();
    writeScreenSnapshot("hud_function_buttons");
}

TEST_F(BrennmarFunButtonGroupTest, ALockedCampaignCountsNothingAtAnyEnergy)
{
    setBuildingLevel(0, 1);
    // An energy of 30 would count 5 if the campaign were open; with building 0 at level 1 the lock
    // wins.
    setProperty(Wire().i32(800006).i32(30).i64(0));
    group->updateByData();
    EXPECT_EQ(counterOf("campaign"), 0);
}

TEST_F(BrennmarFunButtonGroupTest, TheRowShowsAFractionalCountOfCells)
{
    // A tall strip of a narrow window: 1/x - 0.5 is far from a whole number of cells.
    for (const CCSize size : {CCSize(960, 102.4f), CCSize(700, 60), CCSize(480, 50)}) {
        SCOPED_TRACE(size.width);
        auto* holder = new CCNode();
        holder->setContentSize(size);
        screen->addChild(holder);
        // The screen holds the node from here on, so the reference that came with new is given up.
        holder->release();
        BrennmarFunButtonGroup* strip = BrennmarFunButtonGroup::create(CCRect(0.5f, 0.5f, 1, 1), -5, holder);
        BrennmarFunButtonGroupTableView* table = strip->getTableView();
        ASSERT_NE(table, nullptr);
        const float x = imageWidthRatio("tag_alliance.png", 0.9f, strip);
        // With x the icon's width as a share of the row, a ratio of 0.16 gives 6.25 - 0.5 = 5.75
        // cells, so a row 960 wide has cells of about 167. The cell cut off at the edge shows that
        // the row goes on.
        const float visible = 1 / x - 0.5f;
        EXPECT_NEAR(table->cellSizeForTable(table).width, table->getViewSize().width / visible, 0.01f);
        holder->removeFromParentAndCleanup(true);
    }
}

// A bundle without the icon the cells are sized by: no width to divide by, so the thirteen buttons
// share the row, each still answering its tap.
TEST_F(BrennmarFunButtonGroupTest, WithoutTheSizingIconTheButtonsShareTheRow)
{
    // The group from SetUp was sized with the icon present, so it has to go and be made again
    // while the icon is lacking.
    group->removeFromParentAndCleanup(true);
    // Needs its name: an unnamed temporary would be gone at the end of this statement, before the
    // group is created.
    const ThemedFileUtils::Lacking lacking({"tag_alliance.png"});
    group = BrennmarFunButtonGroup::create(CCRect(0.5f, 0.08f, 1.0f, 0.16f), -5, screen);
    BrennmarFunButtonGroupTableView* table = group->getTableView();
    ASSERT_NE(table, nullptr);
    EXPECT_FLOAT_EQ(table->cellSizeForTable(table).width, table->getViewSize().width / 13);
    opened.clear();
    // No drag is needed. In a row 960 wide the cells are about 73.8, the middle of the last of
    // thirteen lies at about 923, and reveal accepts up to about 941.
    press("help");
    EXPECT_EQ(opened, std::vector<std::string>{"HelpGroupListPopupLayer 0"});
    takeMissingPictures();
}

TEST_F(BrennmarFunButtonGroupTest, TheSeamMakesAGroupInTheCallersPlaceAtItsTouchPriority)
{
    // Puts the factories in place; the seam has nothing to make a piece with until one is
    // registered under the name.
    registerWatchedGameScreens();
    const CCRect place(0.4f, 0.3f, 0.8f, 0.16f);
    CCNode* node = ScreenSeams::createPiece("BrennmarFunButtonGroup", {place, screen, -7});
    auto* made = dynamic_cast<BrennmarFunButtonGroup*>(node);
    ASSERT_NE(made, nullptr);
    expectPieceInPlace(made, screen, place);
    EXPECT_EQ(made->getTag(), 600000);
    EXPECT_EQ(made->getTouchPriority(), -7);
    ASSERT_NE(made->getTableView(), nullptr);
    EXPECT_EQ(made->getTableView()->getData()->count(), 13u);
    // The table takes touches itself, so the caller's priority has to reach it as well as the
    // group.
    EXPECT_EQ(made->getTableView()->getTouchPriority(), -7);
}

}  // namespace
