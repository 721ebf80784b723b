/*
 * Drives the inventory popup from its tabs through the item list to the detail panel, whose button
 * uses, merges or embeds an item. The fixture's helpers follow that path: openInventory() shows
 * the popup, showCategory() taps a tab, and touchItem() taps an icon and returns the panel. Most
 * tests then note the number of frames sent so far, press the button, compare the new frame's
 * payload byte for byte, and answer or fail it. What the reply did is read from the list, the
 * panel and the toast. Player items and caches are shared singletons, so each test sets the items
 * it needs before it looks at them.
 */
#include <gtest/gtest.h>

#include "data/features/FeatureUnlockCache.h"
#include "data/gear/GearGemEmbedParam.h"
#include "data/items/Item.h"
#include "data/items/ItemCache.h"
#include "data/items/ItemData.h"
#include "framework/MISafeFormat.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MIRadioGroup.h"
#include "game/screens/hero/HeroScreenTestSupport.h"
#include "scene/extensions/CCTableViewCell.h"
#include "protocol/items/ProtocolUseItem.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/ScreenTags.h"
#include "screens/hero/InventoryItemDetailLayer.h"
#include "screens/hero/InventoryPopupLayer.h"
#include "screens/hero/InventoryTableView.h"
#include "screens/hero/ItemUseAmountSelectPopupLayer.h"

namespace {

using UseAction = InventoryItemDetailLayer::UseAction;

// Sample items: 1101 a speed-up (accelerate), 1201 a boost (war), 1300 a chest, 100 chips (a
// currency), 1000 the random teleport, 3900 the leadership book, 2000-2002 gems of levels 1-3.
class InventoryPopupLayerTest : public HeroScreenTest
{
protected:
    // Mode 0 is plain browsing. Mode 1 is for embedding a gem and takes the target the gem is
    // meant for.
    InventoryPopupLayer* openInventory(int mode = 0, GearGemEmbedParam* target = nullptr)
    {
        return open<InventoryPopupLayer>(ScreenNames::kInventoryPopupLayer, mode, target);
    }

    // The item list of the tab of the category.
    void showCategory(InventoryPopupLayer* inventory, int32_t category)
    {
        // Stays null until a tab with the category is found and tapped, so the assertion below
        // also catches a category that has no tab in the current mode.
        CCArray* items = nullptr;
        for (ButtonLabelTTF* tab : nodesOf<ButtonLabelTTF>(inventory)) {
            // A tab carries its category as a CCInteger user object. Other labelled buttons in the
            // popup have none, and the null check passes over them.
            auto* value = dynamic_cast<CCInteger*>(tab->getUserObject());
            if (value != nullptr && value->getValue() == category) {
                tapOn(tab->getMenuItem());
                items = inventory->getTable()->getData();
                break;
            }
        }
        // A fatal failure leaves only this helper; the calling test goes on.
        ASSERT_NE(items, nullptr) << category;
        tick();
    }

    // Touches the listed item and returns the detail panel.
    InventoryItemDetailLayer* touchItem(InventoryPopupLayer* inventory, int32_t itemId)
    {
        CCArray* data = inventory->getTable()->getData();
        for (unsigned int i = 0; data != nullptr && i < data->count(); ++i) {
            auto* entry = dynamic_cast<ItemData*>(data->objectAtIndex(i));
            if (entry == nullptr || entry->getItem()->getId() != itemId) continue;
            // The list lays several items in one cell, so the index is split into a row and a
            // column: the item at index 5 has column 1, and its icon carries the tag kIconTag + 1.
            // A table view returns null for a cell that is not laid out, so the item must be in a
            // row currently shown.
            CCTableViewCell* cell = inventory->getTable()->cellAtIndex(i / InventoryTableView::kPerRow);
            CCNode* icon = cell != nullptr ? cell->getChildByTag(InventoryTableView::kIconTag + static_cast<int>(i % 4)) : nullptr;
            EXPECT_NE(icon, nullptr);
            if (icon != nullptr) tapOn(icon);
            tick();
            return inventory->getDetail();
        }
        ADD_FAILURE() << "item " << itemId << " is not listed";
        return nullptr;
    }

    // Returns the ids in list order, so comparisons check the order too. A table without data
    // gives an empty vector.
    static std::vector<int32_t> listedIds(InventoryPopupLayer* inventory)
    {
        std::vector<int32_t> ids;
        CCArray* data = inventory->getTable()->getData();
        for (unsigned int i = 0; data != nullptr && i < data->count(); ++i)
            ids.push_back(static_cast<ItemData*>(data->objectAtIndex(i))->getItem()->getId());
        return ids;
    }

    // The item use reply: the item's count record, no notices, no rewards, no value.
    static Wire useReply(int32_t itemId, int32_t left)
    {
        return Wire().i32(itemId).i32(left).i32(0).i32(0).i32(0);
    }
};

// Plain browsing offers seven tabs and starts on the war category, so of the three items only 1201
// is listed. Embed mode leaves one tab, the gems, and its button sends the chosen gem along with
// the target.
TEST_F(InventoryPopupLayerTest, TabsFollowTheModeAndTheLastOneStartsSelected)
{
    setItems({{1201, 2}, {2000, 1}, {1101, 3}});
    InventoryPopupLayer* inventory = openInventory();
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(inventory->getCategory(), Item::kCategoryWar);
    EXPECT_EQ(listedIds(inventory), (std::vector<int32_t>{1201}));
    EXPECT_EQ(inventory->getDetail(), nullptr);
    int tabs = 0;
    for (ButtonLabelTTF* tab : nodesOf<ButtonLabelTTF>(inventory)) {
        auto* category = dynamic_cast<CCInteger*>(tab->getUserObject());
        if (category == nullptr) continue;
        ++tabs;
        // Each tab reads its category's name: a name passed where a key belongs left them blank.
        ASSERT_NE(tab->getLabel(), nullptr);
        EXPECT_STRNE(Item::getCategoryName(category->getValue()), "");
        EXPECT_STREQ(tab->getLabel()->getString(), Item::getCategoryName(category->getValue()));
    }
    EXPECT_EQ(tabs, 7);
    // Walks through every category by its tab, so one without a tab fails inside showCategory().
    for (int32_t category = 0; category < Item::kCategoryCount; ++category) {
        showCategory(inventory, category);
        snapshot("inventory_tab_" + std::to_string(category));
    }
    closePopup(inventory);

    auto* target = new GearGemEmbedParam(17, 1);
    inventory = openInventory(1, target);
    // The test gives up its reference while the popup is open. The popup has to hold its own,
    // because the target's 17 and 1 are still needed for the request sent below.
    target->release();
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(inventory->getMode(), InventoryPopupLayer::kEmbedMode);
    EXPECT_EQ(inventory->getCategory(), Item::kCategoryGem);
    EXPECT_EQ(listedIds(inventory), (std::vector<int32_t>{2000}));
    tabs = 0;
    for (ButtonLabelTTF* tab : nodesOf<ButtonLabelTTF>(inventory)) tabs += tab->getUserObject() != nullptr ? 1 : 0;
    EXPECT_EQ(tabs, 1);
    InventoryItemDetailLayer* detail = touchItem(inventory, 2000);
    ASSERT_NE(detail, nullptr);
    // Counted before the tap, so that frameAfter() picks the frame this tap sends and not an
    // earlier one.
    const size_t before = server.frames().size();
    tapButton(detail, "embed");
    // The payload starts with the request code, followed by the target's two numbers and then the
    // gem's item id.
    EXPECT_EQ(frameAfter(before).payload, Wire().i32(40359).i32(17).i32(1).i32(2000).bytes());
}

// Tests the decision alone, without opening a popup: useActionFor() gets the item, its count, the
// mode and whether the leadership feature is unlocked.
TEST_F(InventoryPopupLayerTest, UseButtonDecidesByItemCountAndMode)
{
    ItemCache* items = ItemCache::sharedItemCache();
    // The table below counts on these two values. With a cost of 3, three gems merge and two are
    // too few; with a top level of 3, gem 2002 can't merge even with nine owned.
    ASSERT_EQ(items->getGemMergeCost(), 3);
    ASSERT_EQ(items->getGemLevelMax(), 3);
    // The mode comes before the count for gems: a single gem 2000 can be embedded in mode 1, and
    // three of them offer nothing in mode 2. For the leadership book 9 is used singly and 10 opens
    // the choice of amount, unless the feature is locked. The chest is used in mode 1 just as in
    // mode 0.
    const struct
    {
        int32_t item;
        int32_t count;
        int mode;
        bool leadership;
        UseAction action;
    } cases[] = {
        {2000, 3, 0, true, UseAction::kMerge},
        {2000, 2, 0, true, UseAction::kGemTooFew},
        {2002, 9, 0, true, UseAction::kGemAtMax},
        {2000, 1, 1, true, UseAction::kEmbed},
        {2000, 3, 2, true, UseAction::kNothing},
        {1000, 1, 0, true, UseAction::kTeleportPrompt},
        {3900, 9, 0, true, UseAction::kUseOne},
        {3900, 10, 0, true, UseAction::kAmountChoice},
        {3900, 10, 0, false, UseAction::kFeatureLocked},
        {1300, 1, 0, true, UseAction::kUseOne},
        {1300, 1, 1, true, UseAction::kUseOne},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " x" << c.count << " mode " << c.mode);
        EXPECT_EQ(InventoryItemDetailLayer::useActionFor(items->getItem(c.item), c.count, c.mode, c.leadership),
                  c.action);
    }
}

// Chips show a panel without a button. Two gems bring a toast that names the cost of 3 and send
// nothing, and a third makes the same button send the merge.
TEST_F(InventoryPopupLayerTest, CurrencyShowsNoButtonAndGemsMergeOnlyWithEnough)
{
    setItems({{100, 5}, {2000, 2}});
    InventoryPopupLayer* inventory = openInventory();
    ASSERT_NE(inventory, nullptr);
    showCategory(inventory, Item::kCategorySpecial);
    InventoryItemDetailLayer* detail = touchItem(inventory, 100);
    ASSERT_NE(detail, nullptr);
    EXPECT_FALSE(detail->getUseButton()->isVisible());
    snapshot("item_detail_currency");

    showCategory(inventory, Item::kCategoryGem);
    detail = touchItem(inventory, 2000);
    ASSERT_EQ(detail, inventory->getDetail()) << "one panel switched to the other item";
    // The refused merge sends no frame, so this count still serves for the second tap.
    size_t before = server.frames().size();
    tapButton(detail, "merge");
    EXPECT_EQ(toastText(), safeFormat(text("gem_merge_condition").c_str(), 3));
    EXPECT_TRUE(codesAfter(before).empty());

    // The panel stays open and its button is tapped again without touching the item anew, so the
    // button must work from the new count of 3.
    setItems({{100, 5}, {2000, 3}});
    tapButton(detail, "merge");
    LoopbackServer::Frame merge = frameAfter(before);
    EXPECT_EQ(merge.payload, Wire().i32(40551).i32(2000).bytes());
    // All three merged into one of the next level, which was not listed yet: the list is read again.
    answer(merge, Wire().i32(2000).i32(0).i32(2001).i32(1));
    EXPECT_EQ(listedIds(inventory), (std::vector<int32_t>{2001}));
    EXPECT_EQ(inventory->getDetail(), nullptr);
    EXPECT_TRUE(logged("reward popup 1"));
}

// The count left decides whether the list is read again and the panel closed, while the error
// decides the toast. The four rows cross the two: a failure with one item left keeps the panel,
// and a success with none left drops it.
TEST_F(InventoryPopupLayerTest, ListIsReadAgainOnlyWhenARepliedItemRanOut)
{
    const struct
    {
        const char* name;
        int32_t left;
        int32_t error;
        bool dropped;
        std::string toast;
    } cases[] = {
        {"some left", 2, 0, false, text("use_success")},
        {"last one used", 0, 0, true, text("use_success")},
        {"none left after all", 0, 20013, true, text("item_use_out")},
        {"short but some left", 1, 20013, false, text("item_use_out")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Item 1207 is never used, so it must stay listed in every round and shows that a re-read
        // list is not simply empty.
        setItems({{1201, 3}, {1207, 1}});
        // A toast left from the round before could otherwise be read as this round's answer.
        director->getRunningScene()->removeChildByTag(ToastSprite::kTag, true);
        InventoryPopupLayer* inventory = openInventory();
        ASSERT_NE(inventory, nullptr);
        InventoryItemDetailLayer* detail = touchItem(inventory, 1201);
        ASSERT_NE(detail, nullptr);
        const size_t before = server.frames().size();
        tapButton(detail, "use");
        LoopbackServer::Frame use = frameAfter(before);
        EXPECT_EQ(use.payload, Wire().i32(40007).i32(1201).i32(1).bytes());
        if (c.error == 0) {
            answer(use, useReply(1201, c.left));
        } else {
            // This failure carries the item id and the count left, which is how the popup learns
            // that the player's own count was out of date.
            fail(use, c.error, Wire().i32(1201).i32(c.left));
        }
        EXPECT_EQ(inventory->getDetail() == nullptr, c.dropped);
        EXPECT_EQ(listedIds(inventory), (c.dropped ? std::vector<int32_t>{1207} : std::vector<int32_t>{1201, 1207}));
        EXPECT_EQ(toastText(), c.toast);
        closePopup(inventory);
    }
}

// The request doesn't come from this panel's button, yet its reply must close the panel and drop
// the used-up item from the list.
TEST_F(InventoryPopupLayerTest, AnItemUsedFromAnotherScreenIsAnsweredHereToo)
{
    setItems({{1201, 1}, {1207, 1}});
    InventoryPopupLayer* inventory = openInventory();
    ASSERT_NE(inventory, nullptr);
    ASSERT_NE(touchItem(inventory, 1201), nullptr);
    // As the shop's use-now row sends it, with the inventory open below.
    const size_t before = server.frames().size();
    ScreenActions::send(new ProtocolUseItem(ItemCache::sharedItemCache()->getItem(1201), 1));
    answer(frameAfter(before), useReply(1201, 0));
    EXPECT_EQ(inventory->getDetail(), nullptr);
    EXPECT_EQ(listedIds(inventory), std::vector<int32_t>{1207});
    EXPECT_EQ(toastText(), text("use_success"));
}

TEST_F(InventoryPopupLayerTest, TheTitleIsCentredOverTheWholePopup)
{
    // One target serves the loop, though only mode 1 passes it on. The test keeps its reference
    // until the loop is done.
    auto* target = new GearGemEmbedParam(17, 1);
    for (int mode : {0, 1}) {
        InventoryPopupLayer* inventory = openInventory(mode, mode == 1 ? target : nullptr);
        ASSERT_NE(inventory, nullptr);
        const std::string title = text(mode == 0 ? "inventory" : "embed_gem");
        int found = 0;
        for (MILabelTTF* label : nodesOf<MILabelTTF>(inventory)) {
            if (label->getString() != title) continue;
            ++found;
            // A label as wide as the popup has its text centred over the whole of it, and not over
            // one of the panels. Counting the matches guards against a title that is missing or
            // drawn twice.
            EXPECT_FLOAT_EQ(label->getDimensions().width, inventory->getContentSize().width);
        }
        EXPECT_EQ(found, 1);
        closePopup(inventory);
    }
    target->release();
}

TEST_F(InventoryPopupLayerTest, LeadershipBookOffersOneTenOrAllFromTenOwned)
{
    FeatureUnlockCache* features = FeatureUnlockCache::sharedFeatureUnlockCache();
    // The feature depends on a building's level, so building 0 is raised when the fixture's city
    // is too small. Without this the button would take the locked path and send nothing.
    if (!features->isFeatureUnlocked(InventoryItemDetailLayer::kLeadershipFeature)) setBuildingLevel(0, 30);
    ASSERT_TRUE(features->isFeatureUnlocked(InventoryItemDetailLayer::kLeadershipFeature));
    InventoryPopupLayer* inventory = openInventory();
    ASSERT_NE(inventory, nullptr);
    // A choiceTag of 0 means that no amount popup is expected: with 9 books the button sends 1 at
    // once. With 12 books the choice of ten sends 10, and the choice of all sends 12.
    const struct
    {
        int32_t owned;
        int choiceTag;
        int32_t sent;
    } cases[] = {
        {9, 0, 1},
        {10, ScreenTag::kUseOnePrompt, 1},
        {12, ScreenTag::kUseTenPrompt, 10},
        {12, ScreenTag::kUseAllPrompt, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.owned << " owned, choice " << c.choiceTag);
        setItems({{3900, c.owned}});
        // The book has no tab of its own: the panel shows it as the list would.
        inventory->showItemDetail(static_cast<ItemData*>(Player::sharedPlayer()->getItems()->objectForKey(3900)));
        InventoryItemDetailLayer* detail = inventory->getDetail();
        ASSERT_NE(detail, nullptr);
        const size_t before = server.frames().size();
        // The action is the use button's.
        detail->onUseClicked();
        settle();
        auto* amounts = shown<ItemUseAmountSelectPopupLayer>();
        EXPECT_EQ(amounts != nullptr, c.choiceTag != 0);
        if (amounts != nullptr) {
            snapshot("item_use_amount");
            const char* key = c.choiceTag == ScreenTag::kUseOnePrompt   ? "use_1"
                              : c.choiceTag == ScreenTag::kUseTenPrompt ? "use_10"
                                                                         : "use_all";
            tapButton(amounts, key);
            settle();
            // The amount popup must close by itself once a choice is made.
            EXPECT_EQ(shown<ItemUseAmountSelectPopupLayer>(), nullptr);
        }
        LoopbackServer::Frame use = frameAfter(before);
        EXPECT_EQ(use.payload, Wire().i32(40007).i32(3900).i32(c.sent).bytes());
        // The answer reports what remains, for example 12 - 10 = 2, so that the request is
        // finished before the next round sets the items again.
        answer(use, useReply(3900, c.owned - c.sent));
    }
}

// The amount popup opens with 12 books owned, then the count changes under it. The request must
// carry the count at the moment of the tap: 11 in the first round, and 0 in the second, where the
// server's refusal is played.
TEST_F(InventoryPopupLayerTest, UseAllSendsTheCountOwnedWhenTheChoiceIsMade)
{
    if (!FeatureUnlockCache::sharedFeatureUnlockCache()->isFeatureUnlocked(InventoryItemDetailLayer::kLeadershipFeature))
        setBuildingLevel(0, 30);
    InventoryPopupLayer* inventory = openInventory();
    ASSERT_NE(inventory, nullptr);
    // Books used elsewhere while the amount popup is open.
    for (const int32_t atChoice : {11, 0}) {
        SCOPED_TRACE(atChoice);
        setItems({{3900, 12}});
        auto* book = static_cast<ItemData*>(Player::sharedPlayer()->getItems()->objectForKey(3900));
        inventory->showItemDetail(book);
        InventoryItemDetailLayer* detail = inventory->getDetail();
        ASSERT_NE(detail, nullptr);
        detail->onUseClicked();
        settle();
        auto* amounts = shown<ItemUseAmountSelectPopupLayer>();
        ASSERT_NE(amounts, nullptr);
        // Changes the very record the player and the panel hold, so the new count is visible
        // without another reply or a refresh of the panel.
        book->setCount(atChoice);
        const size_t before = server.frames().size();
        tapButton(amounts, "use_all");
        settle();
        LoopbackServer::Frame use = frameAfter(before);
        EXPECT_EQ(use.payload, Wire().i32(40007).i32(3900).i32(atChoice).bytes());
        if (atChoice > 0) {
            answer(use, useReply(3900, 0));
        } else {
            fail(use, 20013);
        }
    }
}

// The use button sends nothing at first but shows a prompt with the item's name and the count of
// 2. Only the answer to that prompt sends the move. When the server refuses it, a toast gives the
// reason, the count stays at 2 and the same panel stays open.
TEST_F(InventoryPopupLayerTest, TeleportAsksThenMovesTheCityAnywhereAndKeepsTheItemWhileTroopsMarch)
{
    setItems({{1000, 2}});
    InventoryPopupLayer* inventory = openInventory();
    ASSERT_NE(inventory, nullptr);
    showCategory(inventory, Item::kCategorySpecial);
    InventoryItemDetailLayer* detail = touchItem(inventory, 1000);
    ASSERT_NE(detail, nullptr);
    snapshot("item_detail_teleport");
    tapButton(detail, "use");
    Item* teleport = ItemCache::sharedItemCache()->getItem(1000);
    EXPECT_TRUE(boxShows(ScreenTag::kTeleportPrompt, safeFormat(text("city_teleport_prompt").c_str(),
                                                                teleport->getName()->getCString(), 2)))
        << testing::PrintToString(boxTexts(ScreenTag::kTeleportPrompt));
    // Counted after the prompt is up and before it is answered, so the frame found belongs to the
    // answer.
    size_t before = server.frames().size();
    answerBox(1001, ScreenTag::kTeleportPrompt);
    LoopbackServer::Frame move = frameAfter(before);
    // Off the map no window goes with it.
    EXPECT_EQ(move.payload, Wire().i32(40616).i32(-1).i32(-1).i32(0).bytes());
    fail(move, 20010);
    EXPECT_EQ(toastText(), text("cannot_teleport_due_to_troop_march"));
    EXPECT_EQ(Player::sharedPlayer()->getItemCount(1000), 2);
    EXPECT_EQ(inventory->getDetail(), detail);
}

}  // namespace
