/*
 * Plays the world map's bookmark popups through taps and a loopback server, then checks the
 * request bytes, the toast, the label texts and which popup is shown. openSave() enters the map on
 * its own, while openList() expects the test to have entered it. A test that awaits a request
 * counts the server's frames before the tap and looks past that count afterwards, so the count
 * must come first. Replies are built by the tests themselves, and settle() runs before a popup is
 * looked up as opened or closed.
 */
#include <gtest/gtest.h>

#include "core/CCArray.h"
#include "framework/MISafeFormat.h"
#include "framework/ui/MIEditBox.h"
#include "framework/ui/MILabelTTF.h"
#include "platform/linux/CCEditBoxImplLinux.h"
#include "platform/linux/LinuxTextField.h"
#include "screens/worldmap/CoordSearchPopupLayer.h"
#include "game/screens/worldmap/WorldMapTestSupport.h"
#include "model/map/WorldMapBookmark.h"
#include "screens/worldmap/BookmarkPopupLayer.h"
#include "screens/worldmap/BookmarkTableView.h"
#include "screens/worldmap/MapItemEmptyLandPopupLayer.h"
#include "screens/worldmap/MapItemSavePopupLayer.h"
#include "screens/worldmap/WorldMapForegroundLayer.h"

using namespace MapRecords;

namespace {

class BookmarkPopupLayerTest : public MapItemPopupTest
{
protected:
    // The save popup of the vacant cell at row 58, column 58, opened from its cell popup.
    MapItemSavePopupLayer* openSave()
    {
        // The city at 57,57 is the only record, so 58,58 has none and its tap brings up the vacant
        // cell's popup.
        enterMap(cells({city(57, 57, owner(42, "Me"))}));
        auto* land = openPopup<MapItemEmptyLandPopupLayer>(58, 58, MapItemEmptyLandPopupLayer::kTag);
        // ASSERT_NE needs a void function, so this one records the failure and hands null to the
        // caller, which asserts on it.
        EXPECT_NE(land, nullptr);
        if (land == nullptr) return nullptr;
        tapButton(land, "save");
        settle();
        return shownPopup<MapItemSavePopupLayer>();
    }

    // Opens the list through the HUD's bookmark button, answering the query with the bookmarks.
    BookmarkPopupLayer* openList(const std::vector<std::tuple<std::string, int32_t, int32_t>>& bookmarks)
    {
        const size_t before = server.frames().size();
        tapOn(map->getForegroundLayer()->getMapButton(3));
        const LoopbackServer::Frame query = frameAfter(before);
        EXPECT_EQ(query.payload, Wire().i32(40603).bytes());
        // The reply is a count followed by alias, row and column for each bookmark: {"Home", 57,
        // 57} and {"Mine", 60, 61} give 2, Home, 57, 57, Mine, 60, 61.
        Wire reply;
        reply.i32(static_cast<int32_t>(bookmarks.size()));
        for (const auto& [alias, row, column] : bookmarks) reply.str(alias).i32(row).i32(column);
        answer(query, reply);
        settle();
        return shownPopup<BookmarkPopupLayer>();
    }

    // The label below the node that shows the text; null when none.
    static MILabelTTF* labelShowing(CCNode* node, const std::string& shown)
    {
        // Depth first, a node before its children, and the first hit ends the search. The whole
        // text must match, so "X:" finds the field label and not a line such as "X:58 Y:58".
        if (node == nullptr) return nullptr;
        if (auto* label = dynamic_cast<MILabelTTF*>(node); label != nullptr && shown == label->getString()) return label;
        CCArray* children = node->getChildren();
        // A cocos2d-x node without children may have no array at all, which the loop takes as zero
        // children.
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            if (MILabelTTF* found = labelShowing(static_cast<CCNode*>(children->objectAtIndex(i)), shown)) return found;
        }
        return nullptr;
    }

    static int rows(BookmarkPopupLayer* list)
    {
        CCArray* data = list->getTable()->getData();
        return data != nullptr ? static_cast<int>(data->count()) : 0;
    }
};

TEST_F(BookmarkPopupLayerTest, SaveOffersTheCellsTitleAndSendsTheAliasWithTheCell)
{
    auto* save = openSave();
    ASSERT_NE(save, nullptr);
    ASSERT_NE(save->getAliasBox(), nullptr);
    EXPECT_STREQ(save->getAliasBox()->getText(), text("vacant_land").c_str());
    EXPECT_TRUE(showsText(save, text("coord") + "(X:58 Y:58)"));
    save->getAliasBox()->setText("Lake");
    const size_t before = server.frames().size();
    tapButton(save, "ok");
    const LoopbackServer::Frame request = frameAfter(before);
    EXPECT_EQ(request.payload, Wire().i32(40602).str("Lake").i32(58).i32(58).bytes());
    answer(request);
    EXPECT_EQ(toastText(), text("save_success"));
    settle();
    EXPECT_EQ(shownPopup<MapItemSavePopupLayer>(), nullptr);
    // The cell popup beneath stays.
    EXPECT_NE(shownPopup<MapItemEmptyLandPopupLayer>(), nullptr);
}

// The alias and the coordinate search read as every input popup does: the title in gold, the
// field labels in brown.
TEST_F(BookmarkPopupLayerTest, TheInputPopupsTitlesAreGoldAndTheirFieldLabelsBrown)
{
    const ccColor3B gold{255, 204, 17};
    const ccColor3B brown{116, 100, 84};
    // An ASSERT inside the lambda leaves only the lambda, so a missing label fails its own check
    // and the ones after it still run.
    const auto expectColour = [](MILabelTTF* label, const ccColor3B& colour) {
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getColor().r, colour.r);
        EXPECT_EQ(label->getColor().g, colour.g);
        EXPECT_EQ(label->getColor().b, colour.b);
    };
    auto* save = openSave();
    ASSERT_NE(save, nullptr);
    {
        SCOPED_TRACE("save");
        expectColour(labelShowing(save, text("input_coord_alias")), gold);
        expectColour(labelShowing(save, text("alias")), brown);
    }
    tapButton(save, "back");
    settle();
    auto* land = shownPopup<MapItemEmptyLandPopupLayer>();
    ASSERT_NE(land, nullptr);
    // Going back uncovers the cell popup, which has to close too before the map's own button is
    // tapped.
    land->onCloseButtonClicked();
    settle();
    tapOn(map->getForegroundLayer()->getMapButton(1));
    settle();
    auto* search = shownPopup<CoordSearchPopupLayer>();
    ASSERT_NE(search, nullptr);
    SCOPED_TRACE("search");
    expectColour(labelShowing(search, text("input_coord")), gold);
    expectColour(labelShowing(search, "X:"), brown);
    expectColour(labelShowing(search, "Y:"), brown);
}

// The alias box takes what "gamedata.xml" allows; a file that brings no limit (or 0) leaves the
// box open to typing rather than shut to every character.
TEST_F(BookmarkPopupLayerTest, TheAliasBoxKeepsTheDataFilesLimitAndTakesTypingWithoutOne)
{
    // A limit of 8 keeps the first word; none at all keeps the whole alias.
    const auto typeAlias = [&](MapItemSavePopupLayer* save, const char* kept) {
        ASSERT_NE(save, nullptr);
        MIEditBox* box = save->getAliasBox();
        ASSERT_NE(box, nullptr);
        tapOn(box);
        // The limit is about typing, so the text goes into the platform's own field behind the box
        // and not through setText().
        LinuxTextField* field = static_cast<CCEditBoxImplLinux*>(box->getEditBoxImpl())->getTextField();
        ASSERT_TRUE(field->isEditing());
        // Clears the offered title so that it takes up none of the limit.
        box->setText("");
        field->insertText("Lake");
        // With a limit of 8, "Lake" (4) fits, and these 12 more would make 16, so the whole second
        // piece is dropped instead of being cut to fill the 4 left. With 0 both pieces stay, 16
        // characters in all.
        field->insertText(" by the hill");
        EXPECT_STREQ(box->getText(), kept);
        field->resignFirstResponder();
        tapButton(save, "back");
        settle();
    };
    setConstants({{"bookmark_alias_length_max", "8"}});
    typeAlias(openSave(), "Lake");
    auto* land = shownPopup<MapItemEmptyLandPopupLayer>();
    ASSERT_NE(land, nullptr);
    // The limit changes while no save popup is open, and the next one is opened from the same cell
    // popup, because openSave() would enter the map again.
    setConstants({{"bookmark_alias_length_max", "0"}});
    tapButton(land, "save");
    settle();
    typeAlias(shownPopup<MapItemSavePopupLayer>(), "Lake by the hill");
}

TEST_F(BookmarkPopupLayerTest, SaveRefusesControlAndFourByteCharactersAndExplainsTheLimit)
{
    auto* save = openSave();
    ASSERT_NE(save, nullptr);
    struct Case
    {
        int32_t error;
        std::string toast;
    };
    // 20004 brings no toast from the popup; 20011 brings the saved-coordinates text with 50 filled
    // in. Both leave the popup open, so one popup serves every case.
    const Case cases[] = {{20004, ""}, {20011, safeFormat(text("saved_coord_too_much").c_str(), 50)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        save->getAliasBox()->setText("");
        const size_t before = server.frames().size();
        tapButton(save, "ok");
        const LoopbackServer::Frame request = frameAfter(before);
        // An empty alias goes as it is.
        EXPECT_EQ(request.payload, Wire().i32(40602).str("").i32(58).i32(58).bytes());
        fail(request, c.error);
        settle();
        EXPECT_EQ(toastText(), c.toast);
        // What the screen leaves to the global handling.
        removeMessageBoxes(map);
        EXPECT_EQ(shownPopup<MapItemSavePopupLayer>(), save);
    }
    // The first alias holds a tab, a control character; the second ends in F0 9F 8F B0, one
    // character that takes four bytes in UTF-8.
    for (const char* bad : {"a\tb", "camp \xF0\x9F\x8F\xB0"}) {
        SCOPED_TRACE(bad);
        save->getAliasBox()->setText(bad);
        const size_t before = server.frames().size();
        tapButton(save, "ok");
        // No request should come, so there is no frame to wait for; a few rounds of pumping give a
        // wrong one time to arrive.
        for (int i = 0; i < 3; ++i) pumpOnce();
        EXPECT_TRUE(codesAfter(before).empty());
        EXPECT_EQ(toastText(), text("input_contain_special_char"));
    }
    tapButton(save, "back");
    settle();
    EXPECT_EQ(shownPopup<MapItemSavePopupLayer>(), nullptr);
}

TEST_F(BookmarkPopupLayerTest, TheListShowsRowBeforeColumnAndDeletesInPlace)
{
    enterMap(cells({city(57, 57, owner(42, "Me"))}));
    auto* list = openList({{"Home", 57, 57}, {"Mine", 60, 61}});
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(rows(list), 2);
    // Row 60 and column 61 differ, so the text proves the order: the row comes first, unlike the
    // "X:58 Y:55" of a city popup, where X is the column.
    EXPECT_TRUE(showsText(list, "Mine " + text("coord") + "(60,61)")) << testing::PrintToString(textsBelow(list));
    // Each line starts right of its icon in a box as wide as the row.
    for (MILabelTTF* line : nodesOf<MILabelTTF>(list->getTable())) {
        if (line->getTag() != BookmarkTableView::kTextTag) continue;
        CCNode* row = line->getParent();
        const float a = imageWidthRatio("tag_bookmark.png", 0.8f, row);
        const CCRect box = line->boundingBox();
        const float width = row->getContentSize().width;
        // All in shares of the row's width: a box 1.0 wide centred at a + 0.55 starts at a + 0.55
        // - 0.5 = a + 0.05, a twentieth of the row past a.
        EXPECT_NEAR(box.size.width / width, 1.0f, 0.01f);
        EXPECT_NEAR((box.getMinX() + box.getMaxX()) / 2 / width, a + 0.55f, 0.01f);
    }
    // The second row's remove button.
    std::vector<ButtonLabelTTF*> removes;
    std::function<void(CCNode*)> collect = [&](CCNode* node) {
        if (auto* button = dynamic_cast<ButtonLabelTTF*>(node)) {
            if (button->getTag() == BookmarkTableView::kRemoveTag) removes.push_back(button);
        }
        CCArray* children = node->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i)
            collect(static_cast<CCNode*>(children->objectAtIndex(i)));
    };
    collect(list);
    ButtonLabelTTF* mine = nullptr;
    for (ButtonLabelTTF* button : removes) {
        // The bookmark hangs on the button's menu item, so the button is picked by its record (row
        // 60) and not by its place in the tree.
        auto* bookmark = dynamic_cast<WorldMapBookmark*>(button->getMenuItem()->getUserObject());
        if (bookmark != nullptr && bookmark->getRow() == 60) mine = button;
    }
    ASSERT_NE(mine, nullptr);
    size_t before = server.frames().size();
    tapOn(mine->getMenuItem());
    LoopbackServer::Frame request = frameAfter(before);
    // The cell alone names the bookmark to delete; the alias is not sent.
    EXPECT_EQ(request.payload, Wire().i32(40604).i32(60).i32(61).bytes());
    answer(request);
    settle();
    EXPECT_EQ(rows(list), 1);
    EXPECT_FALSE(showsText(list, "Mine " + text("coord") + "(60,61)"));
    EXPECT_EQ(shownPopup<BookmarkPopupLayer>(), list);
}

TEST_F(BookmarkPopupLayerTest, ATapOnABookmarkJumpsTheMapAndClosesTheList)
{
    enterMap(cells({city(57, 57, owner(42, "Me"))}));
    // The row and column differ so that a swap would show in the two centre checks.
    auto* list = openList({{"Far", 300, 400}});
    ASSERT_NE(list, nullptr);
    CCNode* row = nullptr;
    std::function<void(CCNode*)> find = [&](CCNode* node) {
        if (node->getTag() == BookmarkTableView::kTextTag) row = node;
        CCArray* children = node->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i)
            find(static_cast<CCNode*>(children->objectAtIndex(i)));
    };
    find(list->getTable());
    ASSERT_NE(row, nullptr);
    tapOn(row);
    settle();
    EXPECT_EQ(shownPopup<BookmarkPopupLayer>(), nullptr);
    EXPECT_EQ(map->getShownCenterRow(), 300);
    EXPECT_EQ(map->getShownCenterColumn(), 400);
}

TEST_F(BookmarkPopupLayerTest, NoBookmarksStillOpenAnEmptyList)
{
    enterMap(cells({city(57, 57, owner(42, "Me"))}));
    // The reply is a bare count of 0; rows() gives 0 for an empty array and for a missing one.
    auto* list = openList({});
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(rows(list), 0);
}

}  // namespace
