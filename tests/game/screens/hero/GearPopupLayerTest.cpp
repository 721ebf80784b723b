/*
 * Covers the gear list, the detail popup it opens and the small sprites both are built from.
 * Pieces are put into the player's model, the list shows them filtered by type, and a tap on one
 * leads to its detail, from which equip, break, gem and rune requests go to a scripted server.
 * Replies change the model, and the tests check that the list and the detail follow. Sprites are
 * told apart by the texture they share with the cache, so the pictures can be checked by name.
 * Layout rules and the digit art are tested on their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "core/CCFileUtils.h"
#include "core/CCInteger.h"
#include "core/textures/CCImage.h"
#include "data/campaign/CampaignSkill.h"
#include "data/gear/Gear.h"
#include "data/gear/GearCache.h"
#include "data/gear/GearGemEmbedParam.h"
#include "framework/MISafeFormat.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MIRadioGroup.h"
#include "framework/ui/MIRadioGroupItem.h"
#include "framework/ui/MISprite.h"
#include "game/screens/hero/GearScreenTestSupport.h"
#include "protocol/gear/ProtocolGearBreak.h"
#include "protocol/gear/ProtocolGearEmbed.h"
#include "protocol/gear/ProtocolGearRemoveGem.h"
#include "protocol/gear/ProtocolGearUse.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/ScreenTags.h"
#include "screens/hero/GearDetailPopupLayer.h"
#include "screens/hero/GearPopupLayer.h"
#include "screens/hero/GearSprite.h"
#include "screens/hero/GearTableView.h"
#include "screens/hero/GemSprite.h"
#include "screens/hero/InventoryPopupLayer.h"
#include "screens/common/StarSprite.h"
#include "screens/other/OtherScreens.h"
#include "screens/other/RewardPopupLayer.h"

namespace {

// Sample kinds: 1 sword (weapon), 2 mail (armor), 3 helm (helmet, tier 2); gems 2000-2002.
class GearPopupLayerTest : public GearScreenTest
{
protected:
    GearPopupLayer* openList(const std::vector<int32_t>& types)
    {
        // The array and its numbers come from the autorelease pool; the array retains what is
        // added, but is itself held by no one here, so it is handed on at once.
        auto* filters = CCArray::create();
        for (int32_t type : types) filters->addObject(CCInteger::create(type));
        // The filters decide the form of the screen: several give tabs, a single one gives a list
        // fixed to that type.
        return open<GearPopupLayer>(ScreenNames::kGearPopupLayer, 0, filters);
    }

    // Reads the ids in list order, so the comparisons check the sorting as well as the filter. A
    // table without data gives an empty vector.
    static std::vector<int32_t> listedIds(GearPopupLayer* list)
    {
        std::vector<int32_t> ids;
        CCArray* data = list->getTable()->getData();
        for (unsigned int i = 0; data != nullptr && i < data->count(); ++i)
            ids.push_back(static_cast<GearData*>(data->objectAtIndex(i))->getId());
        return ids;
    }

    // Touches the listed piece and returns its detail.
    GearDetailPopupLayer* touchGear(GearPopupLayer* list, int32_t id)
    {
        CCArray* data = list->getTable()->getData();
        for (unsigned int i = 0; data != nullptr && i < data->count(); ++i) {
            if (static_cast<GearData*>(data->objectAtIndex(i))->getId() != id) continue;
            // Two pieces share a row: the third, at index 2, is in row 1 under kCellTag itself,
            // the fourth under kCellTag + 1. The literal 2 in the tag has to agree with kPerRow.
            CCTableViewCell* cell = list->getTable()->cellAtIndex(i / GearTableView::kPerRow);
            CCNode* piece = cell != nullptr ? cell->getChildByTag(GearTableView::kCellTag + static_cast<int>(i % 2)) : nullptr;
            EXPECT_NE(piece, nullptr);
            if (piece != nullptr) tapOn(piece);
            // The detail is a popup of its own, so it is fetched from what is on show after the
            // screen has settled, and is null if none opened.
            settle();
            return shown<GearDetailPopupLayer>();
        }
        ADD_FAILURE() << "gear " << id << " is not listed";
        return nullptr;
    }

    GearDetailPopupLayer* openDetail(int32_t id)
    {
        // Passes all seven filters so that a piece of whatever type is listed and can be touched.
        GearPopupLayer* list = openList({6, 0, 1, 2, 3, 4, 5});
        return list != nullptr ? touchGear(list, id) : nullptr;
    }

    // Turns a sprite's texture back into a file name by comparing it with the cached textures. A
    // new picture must be added to the list of names before a test can expect it; until then it
    // reads as "?".
    static std::string textureOf(CCNode* sprite)
    {
        auto* image = dynamic_cast<MISprite*>(sprite);
        // The check for a missing texture has to come first: the cache returns null for a name
        // that is not loaded, and a bare sprite would then match that name.
        if (image == nullptr || image->getTexture() == nullptr) return "";
        for (const char* name : {"tag_star_light.png", "tag_star_gray.png", "tag_star_dark.png", "frame_dark.png",
                                 "bg_item_11.png", "face_unknown.png", "campaign_skill_1.png"}) {
            if (image->getTexture() == CCTextureCache::sharedTextureCache()->textureForKey(name)) return name;
        }
        return "?";
    }
};

TEST_F(GearPopupLayerTest, StarRowLaysOutByCountAlignmentAndStyle)
{
    auto* holder = new MINode();
    holder->setContentSize(CCSize(300, 30));
    screen->addChild(holder);
    // The screen retains the holder when it is added, so the reference from new is given up here.
    // The holder then lives until it is removed at the end of the test.
    holder->release();
    const struct
    {
        // Lit stars come first and the rest follow. The grey flag picks the picture for the unlit
        // ones, tag_star_gray when set and tag_star_dark when not, and changes nothing when all
        // are lit.
        int lit;
        int count;
        bool grey;
        int alignment;
        std::vector<std::string> images;
        float firstX;  // fraction of the row, of the first star's centre
    } cases[] = {
        {0, 3, true, StarSprite::kLeft, {"tag_star_gray.png", "tag_star_gray.png", "tag_star_gray.png"}, 1.0f / 6},
        {2, 3, false, StarSprite::kLeft, {"tag_star_light.png", "tag_star_light.png", "tag_star_dark.png"}, 1.0f / 6},
        {3, 3, true, StarSprite::kCentre, {"tag_star_light.png", "tag_star_light.png", "tag_star_light.png"}, 1.0f / 6},
        {1, 2, true, StarSprite::kRight, {"tag_star_light.png", "tag_star_gray.png"}, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lit << " of " << c.count << " aligned " << c.alignment);
        // A wide row: the stars fill its height, so their width is the row's share.
        StarSprite* row = StarSprite::create(c.lit, c.count, c.grey, CCRect(0.5f, 0.5f, 1, 1), holder, c.alignment);
        ASSERT_NE(row, nullptr);
        std::vector<std::string> images;
        for (unsigned int i = 0; i < row->getStars()->count(); ++i)
            images.push_back(textureOf(static_cast<CCNode*>(row->getStars()->objectAtIndex(i))));
        EXPECT_EQ(images, c.images);
        if (!c.images.empty()) {
            auto* first = static_cast<CCNode*>(row->getStars()->objectAtIndex(0));
            // The width is measured on the drawn star, so the expected place holds whatever the
            // proportions of the art. If a star took a tenth of the row, three centred ones would
            // start at 0.05 + 0.5 - 0.15 = 0.40.
            const float w = first->boundingBox().size.width / row->getContentSize().width;
            const float expected = c.alignment == StarSprite::kLeft     ? w / 2
                                   : c.alignment == StarSprite::kCentre ? w / 2 + 0.5f - w * static_cast<float>(c.count) / 2
                                                                        : 1 - w * static_cast<float>(c.count);
            EXPECT_NEAR(first->getPositionX() / row->getContentSize().width, expected, 1e-3);
        }
        // Removed so that the rows of earlier cases do not pile up in the shared holder.
        row->removeFromParentAndCleanup(true);
    }
    // Lighting more redraws the same row.
    StarSprite* row = StarSprite::create(0, 3, true, CCRect(0.5f, 0.5f, 1, 1), holder, StarSprite::kLeft);
    // Starts from no lit star of three. The count checked next shows that the old stars were
    // replaced and not added to, which would make six.
    row->setLitCount(2);
    ASSERT_EQ(row->getStars()->count(), 3U);
    EXPECT_EQ(textureOf(static_cast<CCNode*>(row->getStars()->objectAtIndex(1))), "tag_star_light.png");
    EXPECT_EQ(textureOf(static_cast<CCNode*>(row->getStars()->objectAtIndex(2))), "tag_star_gray.png");
    holder->removeFromParentAndCleanup(true);
}

TEST_F(GearPopupLayerTest, OneTypeHidesTheTabsAndCountsOnlyThatType)
{
    // Two swords, a mail and a helm, so the weapon filter has to pick ids 1 and 3 from around
    // another type and the helmet filter the last piece alone.
    setGears({{1, 1}, {2, 2}, {3, 1}, {4, 3, 2}});
    const struct
    {
        const char* name;
        std::vector<int32_t> filters;
        bool tabs;
        int alignment;
        std::vector<int32_t> listed;
    } cases[] = {
        {"every type", {6, 0, 1, 2, 3, 4, 5}, true, 0, {1, 2, 3, 4}},
        {"the weapon slot", {0}, false, 1, {1, 3}},
        {"the helmet slot", {2}, false, 1, {4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GearPopupLayer* list = openList(c.filters);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(listedIds(list), c.listed);
        EXPECT_EQ(list->isSingleType(), !c.tabs);
        // Each tab has an on node and an off node, and both are counted. Seven tabs showing one
        // node each give 7; with the tabs hidden neither node may remain, which gives 0.
        int visibleTabs = 0;
        CCArray* items = list->getTabs()->getItems();
        for (unsigned int i = 0; i < items->count(); ++i) {
            auto* item = static_cast<MIRadioGroupItem*>(items->objectAtIndex(i));
            visibleTabs += (item->getOnNode()->isVisible() ? 1 : 0) + (item->getOffNode()->isVisible() ? 1 : 0);
        }
        // Shown, a tab is one of its two buttons.
        EXPECT_EQ(visibleTabs, c.tabs ? 7 : 0);
        // The first number counts the pieces listed, not all that are owned: the weapon slot reads
        // 2/60 although the player has four.
        EXPECT_EQ(list->getAmountLabel()->getString(), safeFormat("%s:%d/%d", text("amount").c_str(),
                                                                   static_cast<int>(c.listed.size()), 60));
        // Without tabs the label moves from left, 0, to centre, 1.
        EXPECT_EQ(list->getAmountLabel()->getHorizontalAlignment(), c.alignment);
        if (c.filters.size() == 7) snapshot("gear_list");
        closePopup(list);
    }
}

TEST_F(GearPopupLayerTest, TheListKeepsOnlyTheLastTouchedGearSelected)
{
    setGears({{1, 1}, {2, 2}, {3, 1}});
    GearPopupLayer* list = openList({6, 0, 1, 2, 3, 4, 5});
    ASSERT_NE(list, nullptr);
    // The order 1, 3, 2 goes from the first row to the second and back, so an old selection must
    // be dropped across rows as well as within one.
    for (int32_t id : {1, 3, 2}) {
        SCOPED_TRACE(id);
        GearDetailPopupLayer* detail = touchGear(list, id);
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->getGearData()->getId(), id);
        // The selection is read while the detail is still open; exactly one entry shows that the
        // piece touched before was taken out.
        CCArray* selected = list->getTable()->getSelectedItems();
        ASSERT_EQ(selected->count(), 1u);
        EXPECT_EQ(static_cast<GearData*>(selected->objectAtIndex(0))->getId(), id);
        // Closed so that the next touch reaches the list and not the popup above it.
        closePopup(detail);
    }
}

TEST_F(GearPopupLayerTest, CellsShowRuneAndOneGemIconPerSocketAndHideGearTheDataLacks)
{
    // A piece of a kind the data lacks between two the data has.
    setGears({{1, 1, 2, 1, true, {2000, 0, 0}}, {2, 99}, {3, 2, 1, -1, false, {0, 2001, 0}}});
    GearPopupLayer* list = openList({6, 0, 1, 2, 3, 4, 5});
    ASSERT_NE(list, nullptr);
    // Three pieces fill one row and half of the next: the sword and the unknown kind are in row 0,
    // the mail is alone in row 1.
    CCTableViewCell* firstRow = list->getTable()->cellAtIndex(0);
    CCTableViewCell* secondRow = list->getTable()->cellAtIndex(1);
    ASSERT_NE(firstRow, nullptr);
    ASSERT_NE(secondRow, nullptr);
    auto* sword = static_cast<GearSprite*>(firstRow->getChildByTag(GearTableView::kCellTag));
    auto* unknown = static_cast<GearSprite*>(firstRow->getChildByTag(GearTableView::kCellTag + 1));
    // The mail was given a rune of -1, meaning none, and is not worn, so it is the counterpart to
    // the sword in the tag and rune checks below.
    auto* mail = static_cast<GearSprite*>(secondRow->getChildByTag(GearTableView::kCellTag));
    auto* past = static_cast<GearSprite*>(secondRow->getChildByTag(GearTableView::kCellTag + 1));
    EXPECT_TRUE(sword->isVisible());
    // Unlike the craft list, which leaves such a place without nodes, this one keeps the sprite
    // and hides it. The piece still takes up its half of the row, so the mail is not moved
    // forward.
    EXPECT_FALSE(unknown->isVisible());
    EXPECT_FALSE(past->isVisible()) << "the second half of the last row is bare";
    EXPECT_NE(sword->getEquippedTag(), nullptr);
    EXPECT_EQ(mail->getEquippedTag(), nullptr);
    EXPECT_EQ(textureOf(sword->getRuneIcon()), "campaign_skill_1.png");
    EXPECT_EQ(textureOf(mail->getRuneIcon()), "frame_dark.png");
    // Collects the gem pictures in socket order. A gem id of 0 is an empty socket and shows the
    // dark frame, so {0, 2001, 0} has its gem picture in the middle.
    auto gems = [&](GearSprite* cell) {
        std::vector<std::string> images;
        for (const Retained<MISprite>& icon : cell->getGemIcons()) images.push_back(textureOf(icon));
        return images;
    };
    EXPECT_EQ(gems(sword), (std::vector<std::string>{"bg_item_11.png", "frame_dark.png", "frame_dark.png"}));
    EXPECT_EQ(gems(mail), (std::vector<std::string>{"frame_dark.png", "bg_item_11.png", "frame_dark.png"}));
    // Touching the hidden piece opens nothing.
    tapOn(unknown);
    // The wait gives a wrongly opened detail the time to appear before its absence is checked.
    settle();
    EXPECT_EQ(shown<GearDetailPopupLayer>(), nullptr);
    snapshot("gear_list_cells");
}

// Calls the static layout function alone, with places and widths given as fractions of the cell.
TEST_F(GearPopupLayerTest, GemIconsStartThreeIconsBeforeTheCellsEdgeForAnyNumberOfSockets)
{
    const float width = 0.1f;
    // Three sockets end at 0.98 of the cell; more run on to the right from the same start.
    for (int slot : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(slot);
        const CCRect icon = GearSprite::gemIconRect(slot, width);
        // The rect's origin is the icon's centre, so half a width is taken off to get its left
        // edge. For width 0.1 slot 0 starts at 0.98 - 0.3 = 0.68 and slot 2 at 0.88, ending at
        // 0.98; slot 4 would start at 1.08, beyond the cell.
        EXPECT_NEAR(icon.origin.x - width / 2, 0.98f - 3 * width + static_cast<float>(slot) * width, 1e-5);
        EXPECT_FLOAT_EQ(icon.size.width, width);
    }
    EXPECT_NEAR(GearSprite::gemIconRect(2, width).origin.x + width / 2, 0.98f, 1e-5);
}

TEST_F(GearPopupLayerTest, GearRepliesReloadTheListOfTheSelectedType)
{
    setGears({{1, 1}, {2, 2}, {3, 1}});
    // Filtered to weapons, so a reload that forgot the filter would show up as the mail, id 2, in
    // the list.
    GearPopupLayer* list = openList({0});
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(listedIds(list), (std::vector<int32_t>{1, 3}));
    GearDetailPopupLayer* detail = touchGear(list, 3);
    ASSERT_NE(detail, nullptr);

    // Worn, the third sword moves to the front; the list keeps to swords.
    size_t before = server.frames().size();
    tapButton(detail, "equip");
    LoopbackServer::Frame use = frameAfter(before);
    // The last number tells putting on from taking off: 1 here, while the same protocol is built
    // with 0 for the other direction.
    EXPECT_EQ(use.payload, Wire().i32(40355).i32(3).i32(1).bytes());
    answer(use, Wire().i32(0).i32(3));
    // The detail is still open over the list here, so the list has to reload from the reply itself
    // and not only when it is returned to.
    EXPECT_EQ(listedIds(list), (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(toastText(), text("equip_success"));
    EXPECT_TRUE(played("equip_gear.mp3"));
    // The two buttons take turns: the detail follows the reply without being opened again.
    EXPECT_FALSE(detail->getEquipButton()->isVisible());
    EXPECT_TRUE(detail->getUnequipButton()->isVisible());
    // The popup goes away here, so the pointer is not used again until touchGear has given it a
    // new one.
    closePopup(detail);

    // Broken elsewhere already: the list drops it.
    detail = touchGear(list, 1);
    ASSERT_NE(detail, nullptr);
    tapButton(detail, "break");
    // The mark can wait until after the tap, because the button only brings up the question; the
    // request leaves once that is confirmed.
    before = server.frames().size();
    answerBox(BrennmarMainLayer::kOkButton, ScreenTag::kGearBreakPrompt);
    LoopbackServer::Frame broken = frameAfter(before);
    EXPECT_EQ(broken.payload, Wire().i32(40352).i32(1).bytes());
    // Although refused, this code means the piece is no longer there, so the client has to remove
    // it as if the break had worked. Sword 1 goes, and the worn sword 3 is left.
    fail(broken, 20019, Wire().i32(800002).i64(5000).i32(800012).i32(0));
    settle();
    EXPECT_EQ(listedIds(list), (std::vector<int32_t>{3}));
    EXPECT_EQ(list->getAmountLabel()->getString(), safeFormat("%s:%d/%d", text("amount").c_str(), 1, 60));
}

// Hands finished replies straight to the detail, without the server, and checks the toast, the
// returned flag and whether the popup stays. All cases share one detail, so the case that closes
// it has to be the last.
TEST_F(GearPopupLayerTest, DetailAnswersEachReplyAsItsTableSays)
{
    setGears({{1, 1, 2, 1, false, {2000, 0, 0}}, {2, 3, 1}});
    GearDetailPopupLayer* detail = openDetail(1);
    ASSERT_NE(detail, nullptr);
    using Make = std::function<MIProtocol*()>;
    // Factories and not ready objects: each case gets a fresh reply, and gear(1) is looked up when
    // the factory is called.
    const Make use = [] { return new ProtocolGearUse(gear(1), 1); };
    const Make unuse = [] { return new ProtocolGearUse(gear(1), 0); };
    const Make breakDown = [] { return new ProtocolGearBreak(1, 0); };
    const Make rune = [] { return new ProtocolGearEmbed(1, 0); };
    const Make remove = [] { return new ProtocolGearRemoveGem(1, 0, 0); };
    // Weapons open at stronghold level 1; the sword needs no more hero level than it has.
    const struct
    {
        const char* name;
        Make make;
        // The same code can mean different things by protocol: 20010 is a captive hero for
        // equipping but gems in the piece for breaking. 20019 counts as success for a gem removal,
        // yet closes the detail for a break.
        int32_t error;
        std::string toast;
        // The value the handler returns. In this table it is true for rune and gem replies, with
        // or without an error, and false for equipping and breaking.
        bool consumed;
        bool closes;
    } cases[] = {
        {"equipped", use, 0, text("equip_success"), false, false},
        {"taken off", unuse, 0, text("unequip_success"), false, false},
        {"slot locked", use, 20013, safeFormat(text("level_unlock_requirement_for_gear").c_str(), 1), false, false},
        {"hero too low", use, 20025, safeFormat(text("hero_level_requirement_for_gear").c_str(), gear(1)->getGear()->getRequiredHeroLevel()),
         false, false},
        {"captive hero", use, 20010, text("prisoner_cannot_use_gear"), false, false},
        {"worn", breakDown, 20023, text("gear_in_use"), false, false},
        {"gems in it", breakDown, 20010, text("cannot_break_due_to_gem"), false, false},
        {"rune changed", rune, 0, "", true, false},
        {"no rune yet", rune, 20014, text("gear_should_have_rune_first"), true, false},
        {"rune: other failure", rune, 20004, "", true, false},
        {"gem out", remove, 0, text("gem_remove_success"), true, false},
        {"gem gone already", remove, 20019, text("gem_remove_success"), true, false},
        {"gem: other failure", remove, 20004, "", true, false},
        {"break: other failure", breakDown, 20004, "", false, false},
        {"gone", breakDown, 20019, text("gear_not_exsit"), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases expect no toast, and others the same text as the case before, so the old
        // one must be gone for the check to mean anything.
        director->getRunningScene()->removeChildByTag(ToastSprite::kTag, true);
        MIProtocol* reply = c.make();
        // Failure is told by two fields, a non-zero result and the error code, so both are set to
        // agree.
        reply->setResult(c.error == 0 ? 0 : 1);
        reply->setErrorCode(c.error);
        EXPECT_EQ(detail->handleNetworkResult(reply), c.consumed);
        // Gives up the reference from new once the handler is done; the reply must not be touched
        // afterwards.
        reply->release();
        // The toast is read after one tick, before the longer wait, while the check for the closed
        // popup has to come after that wait.
        tick();
        EXPECT_EQ(toastText(), c.toast);
        settle();
        EXPECT_EQ(shown<GearDetailPopupLayer>() == nullptr, c.closes);
    }
}

// Follows a break through its three steps: the question, the request, and the reward popup whose
// confirmation finally closes the detail.
TEST_F(GearPopupLayerTest, BreakingAsksFirstAndTheRewardsConfirmationClosesTheDetail)
{
    setGears({{1, 1}, {2, 2}});
    GearDetailPopupLayer* detail = openDetail(1);
    ASSERT_NE(detail, nullptr);
    // One mark serves both attempts: the cancelled one must add nothing to the log, so the first
    // frame after the mark is the confirmed request.
    size_t before = server.frames().size();
    tapButton(detail, "break");
    EXPECT_TRUE(boxShows(ScreenTag::kGearBreakPrompt, text("gear_break_prompt")));
    // The cancel answer; it is used again below to show that the detail stays open for anything
    // but the OK button.
    answerBox(1002, ScreenTag::kGearBreakPrompt);
    settle();
    EXPECT_TRUE(codesAfter(before).empty()) << "cancel sends nothing";
    EXPECT_EQ(shown<GearDetailPopupLayer>(), detail);

    tapButton(detail, "break");
    answerBox(BrennmarMainLayer::kOkButton, ScreenTag::kGearBreakPrompt);
    LoopbackServer::Frame broken = frameAfter(before);
    EXPECT_EQ(broken.payload, Wire().i32(40352).i32(1).bytes());
    // The real reward popup in place of the logged stand-in.
    registerOtherScreens();
    // A craft notice and its reward: five weapon crafts back.
    answer(broken, Wire().i32(1).i32(2).i32(5).i32(1).i32(1).i32(5).i32(1).i32(3).i32(1).i32(5));
    settle();
    // The model loses the piece as soon as the reply arrives, while the detail that showed it is
    // still open. The detail therefore has to outlive its piece until the reward is confirmed.
    EXPECT_EQ(gear(1), nullptr);
    // What the piece returned shows over the detail, which waits for its confirmation.
    RewardPopupLayer* returned = shown<RewardPopupLayer>();
    ASSERT_NE(returned, nullptr);
    EXPECT_TRUE(showsText(returned, text("return")));
    EXPECT_EQ(returned->getShownCount(), 1);
    EXPECT_EQ(shown<GearDetailPopupLayer>(), detail);
    // Both popups are open together, so the reward must have the higher order to be seen and to
    // get the tap on its OK.
    EXPECT_GT(returned->getZOrder(), detail->getZOrder());
    tapButton(returned, "ok");
    settle();
    EXPECT_EQ(shown<RewardPopupLayer>(), nullptr);
    EXPECT_EQ(shown<GearDetailPopupLayer>(), nullptr) << "the piece is gone";

    // The reward's confirmation under the detail's tag closes it too.
    detail = openDetail(2);
    ASSERT_NE(detail, nullptr);
    // True means the message was recognised by its tag, not that something closed: the cancel code
    // is accepted as well and leaves the detail standing.
    EXPECT_TRUE(detail->handleMessageResult(1002, ScreenTag::kGearBreakReward, nullptr));
    settle();
    EXPECT_EQ(shown<GearDetailPopupLayer>(), detail);
    EXPECT_TRUE(detail->handleMessageResult(BrennmarMainLayer::kOkButton, ScreenTag::kGearBreakReward, nullptr));
    settle();
    EXPECT_EQ(shown<GearDetailPopupLayer>(), nullptr);
}

TEST_F(GearPopupLayerTest, GemSocketsOfferEmbedOrRemoveAndTheRuneChanges)
{
    // Only the middle socket is filled, so one piece shows both states and a mix-up of socket
    // order would be noticed.
    setGears({{1, 1, 3, 1, false, {0, 2001, 0}}});
    GearDetailPopupLayer* detail = openDetail(1);
    ASSERT_NE(detail, nullptr);
    ASSERT_EQ(detail->getGemSprites().size(), 3U);
    for (size_t slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        GemSprite* socket = detail->getGemSprites()[slot];
        const bool filled = slot == 1;
        // The two buttons exclude each other: an empty socket offers embedding, a filled one
        // removal.
        EXPECT_EQ(socket->getEmbedButton()->isVisible(), !filled);
        EXPECT_EQ(socket->getRemoveButton()->isVisible(), filled);
        EXPECT_EQ(socket->getNameLabel()->getString(), filled ? text("item_name_2001") : text("no_gem_embed"));
    }
    snapshot("gear_detail_gems");
    size_t before = server.frames().size();
    // Tapped through its own sprite, since each of the three sockets has a button of this kind and
    // a search by name could not tell them apart.
    tapOn(detail->getGemSprites()[1]->getRemoveButton()->getMenuItem());
    tick();
    LoopbackServer::Frame remove = frameAfter(before);
    // The gear id is followed by the socket, counted from 0, so the last 1 is the middle one.
    EXPECT_EQ(remove.payload, Wire().i32(40360).i32(1).i32(1).bytes());
    // The reply brings the whole piece again, now without gems. The socket turns empty because the
    // detail redraws from that record.
    answer(remove, Wire().i32(2001).i32(1).add(pieceRecord({1, 1, 3, 1})));
    settle();
    EXPECT_TRUE(detail->getGemSprites()[1]->getEmbedButton()->isVisible());
    EXPECT_TRUE(played("embed_gear.mp3"));

    tapOn(detail->getGemSprites()[2]->getEmbedButton()->getMenuItem());
    settle();
    auto* inventory = shown<InventoryPopupLayer>();
    ASSERT_NE(inventory, nullptr);
    // The inventory serves more than one purpose; in embed mode it carries the piece and the
    // socket with it, so that the chosen gem goes where the tap was made.
    EXPECT_EQ(inventory->getMode(), InventoryPopupLayer::kEmbedMode);
    EXPECT_EQ(inventory->getEmbedParam()->getGearId(), 1);
    EXPECT_EQ(inventory->getEmbedParam()->getGemIndex(), 2);
    closePopup(inventory);

    // The rune: the sample data opens its change from the start.
    detail = shown<GearDetailPopupLayer>();
    // Taken afresh from what is on show now that the inventory has closed, and checked before its
    // labels are read.
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getRuneLabel()->getString(),
              safeFormat("%s:%s", text("campaign_skill_name_1").c_str(), gear(1)->getRune()->getDescription().c_str()));
    // A new mark, since the gem removal has already put a frame into the log after the old one.
    before = server.frames().size();
    tapButton(detail, "change_rune");
    EXPECT_EQ(frameAfter(before).payload, Wire().i32(40354).i32(1).bytes());
}

TEST_F(GearPopupLayerTest, LevelDigitsFillTheirCharacterMapCellsSoANumberReadsAsOne)
{
    // A cell's level label advances one whole 17-pixel cell per digit: digits narrower than their
    // cell showed a gear's level 12 as "1 2". Read the digits' art the label cuts.
    const std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename("char_map_white_frame.png");
    CCImage map;
    ASSERT_TRUE(map.initWithImageFile(path.c_str(), CCImage::kFmtPng)) << path;
    // The loop below steps four bytes per pixel and reads the fourth as alpha, which only holds
    // for an image that has an alpha channel.
    ASSERT_TRUE(map.hasAlpha());
    const int cellWidth = 17;
    const int first = 3;  // the map runs "-./0123456789"
    // Thirteen characters of 17 pixels make 221. Another width would mean that the cells no longer
    // line up with the digits.
    ASSERT_EQ(map.getWidth(), 13 * cellWidth);
    // Both start outside the cell, so the first visible pixel sets them. For art with no visible
    // pixel the blank would come to 17 + 17 = 34 and the check would fail.
    int leftmost = cellWidth;
    int rightmost = -1;
    // The edges are gathered over all ten digits together, so it is the widest that counts; a slim
    // digit is not held to the limit by itself.
    for (int digit = 0; digit < 10; ++digit) {
        for (int x = 0; x < cellWidth; ++x) {
            for (int y = 0; y < map.getHeight(); ++y) {
                // Column in the whole map: the digit 1 is the fifth character, so its cell starts
                // at (3 + 1) * 17 = 68.
                const int column = (first + digit) * cellWidth + x;
                if (map.getData()[(y * map.getWidth() + column) * 4 + 3] == 0) continue;
                // For instance, ink from column 1 to column 15 leaves 1 pixel on the left and 16 -
                // 15 = 1 on the right, a gap of 2 between neighbours, within the 3 allowed.
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
        }
    }
    // The blank between two neighbouring digits: what one cell leaves right plus the next left.
    EXPECT_LE(leftmost + (cellWidth - 1 - rightmost), 3) << leftmost << ".." << rightmost;
}

}  // namespace
