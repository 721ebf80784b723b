/*
 * Drives the forging popups end to end: crafts go into the player's model, a tap on the list
 * brings up the detail panel, and its buttons lead to a request, a toast or a further popup. A
 * scripted loopback server holds each request until the test answers or refuses it, and the checks
 * then read the labels, the popup on show and the model. Most tests mark the length of the
 * server's frame log before a tap, so that what was sent after the mark, or that nothing was, can
 * be checked. The chance formula is also tested alone, with plain numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "data/gear/GearCraft.h"
#include "data/items/Shop.h"
#include "framework/MISafeFormat.h"
#include "framework/ui/BrennmarPopupLayer.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISlider.h"
#include "framework/ui/MISprite.h"
#include "game/screens/hero/GearScreenTestSupport.h"
#include "model/campaign/CampaignData.h"
#include "scene/extensions/CCTableViewCell.h"
#include "scene/menus/CCMenu.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/ScreenTags.h"
#include "screens/hero/GearCraftDetailLayer.h"
#include "screens/hero/GearCraftTableView.h"
#include "screens/hero/GearForgePopupLayer.h"
#include "screens/hero/GearForgeResultPopupLayer.h"
#include "screens/hero/GearForgeSpecialPopupLayer.h"
#include "screens/shop/PurchasePopupLayer.h"

namespace {

// Sample crafts: 2 armor (40 000 silver) and 3 helmet, ten a forging; essence costs 0,10,20,40,80,
// weights 50,30,12,6,2, at most 100 essence.
class GearForgePopupLayerTest : public GearScreenTest
{
protected:
    GearForgePopupLayer* openForge() { return open<GearForgePopupLayer>(ScreenNames::kGearForgePopupLayer); }

    // Touches the craft's place in the list and returns the detail panel.
    GearCraftDetailLayer* touchCraft(GearForgePopupLayer* forge, int32_t craftId)
    {
        // An entry's index gives both its row and its place: index 4 is row 1, place 0. The row
        // uses kPerRow and the place a literal 4, so both must change together if the list gets
        // another width.
        CCArray* data = forge->getTable()->getData();
        for (unsigned int i = 0; data != nullptr && i < data->count(); ++i) {
            auto* entry = static_cast<GearCraftData*>(data->objectAtIndex(i));
            // An entry can have no craft behind it when the client's data lacks the id, so the
            // pointer is tested before its id is read. Such entries still count as places, which
            // keeps the later indices right.
            if (entry->getGearCraft() == nullptr || entry->getGearCraft()->getId() != craftId) continue;
            CCTableViewCell* cell = forge->getTable()->cellAtIndex(i / GearCraftTableView::kPerRow);
            CCNode* icon = cell != nullptr ? cell->getChildByTag(ScreenTag::kGearCraftIcon + static_cast<int>(i % 4)) : nullptr;
            // A missing icon marks the test as failed but does not stop it; the panel as it stands
            // is returned, which may be null, so callers assert on the result.
            EXPECT_NE(icon, nullptr);
            if (icon != nullptr) tapOn(icon);
            tick();
            return forge->getDetail();
        }
        ADD_FAILURE() << "craft " << craftId << " is not listed";
        return nullptr;
    }

    // The special forge of the craft, opened from its detail.
    GearForgeSpecialPopupLayer* openSpecial(GearForgePopupLayer* forge, int32_t craftId)
    {
        // Goes through the same taps as a player: the craft first, since the special forge's
        // button sits on the detail panel. Null comes back when the craft gave no panel or the
        // popup did not open.
        GearCraftDetailLayer* detail = touchCraft(forge, craftId);
        if (detail == nullptr) return nullptr;
        tapButton(detail, "special_forge");
        settle();
        return shown<GearForgeSpecialPopupLayer>();
    }

    // The forge reply's state after a refusal: the craft, silver, the pieces and the essence.
    static Wire refusedState(int32_t craft, int32_t count)
    {
        // The order and widths here are the layout the reply is read in: silver takes 64 bits
        // while the other fields take 32, so a changed width would shift everything behind it.
        return Wire().i32(craft).i32(count).i32(800002).i64(5000).i32(0).i32(800012).i32(0);
    }
};

// Calls the static formula without opening a popup. A quality's share is its weight times the
// essence still missing for the first quality not yet passed, or times that quality's whole cost
// for the later ones, divided by the sum of these products.
TEST_F(GearForgePopupLayerTest, ChancesFollowTheInvestedEssence)
{
    // Costs add up from quality to quality, so the steps are passed at 0, 10, 30, 70 and 150
    // essence. With 70 invested four qualities are passed and the last one holds the full 100
    // percent.
    const std::vector<int32_t> costs = {0, 10, 20, 40, 80};
    const std::vector<int32_t> weights = {50, 30, 12, 6, 2};
    // Marks a quality the craft has no cost entry for, which differs from 0, the chance of one
    // that is listed but already passed or without weight.
    const double none = GearForgeSpecialPopupLayer::kNoChance;
    const struct
    {
        const char* name;
        std::vector<int32_t> costs;
        std::vector<int32_t> weights;
        int32_t invested;
        std::vector<double> chances;
    } cases[] = {
        // The first quality costs nothing, so it is passed already; the rest share by weight.
        {"nothing invested", costs, weights, 0, {0, 60, 24, 12, 4}},
        // Half the second quality's cost invested: it weighs by the half still missing, the later ones
        // by its whole cost.
        {"into the second quality", costs, weights, 5, {0, 30 * 5 * 100.0 / 350, 12 * 10 * 100.0 / 350, 6 * 10 * 100.0 / 350,
                                                         2 * 10 * 100.0 / 350}},
        {"past all but the best", costs, weights, 70, {0, 0, 0, 0, 100}},
        {"the first quality with a cost", {10, 10}, {1, 3}, 0, {10 * 100.0 / 40, 30 * 100.0 / 40, none, none, none}},
        {"no weights at all", costs, {0, 0, 0, 0, 0}, 0, {0, 0, 0, 0, 0}},
        {"a craft with no costs", {}, {}, 0, {none, none, none, none, none}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Five qualities are asked for whatever the lists hold, so the result has five entries
        // even for two costs or none, and the missing ones carry kNoChance.
        const std::vector<double> chances = GearForgeSpecialPopupLayer::qualityChances(c.costs, c.weights, 5, c.invested);
        ASSERT_EQ(chances.size(), c.chances.size());
        for (size_t i = 0; i < chances.size(); ++i) {
            EXPECT_NEAR(chances[i], c.chances[i], 1e-9) << i;
            // With all weights 0 the sum to divide by is 0 too, and 0/0 would give NaN, which a
            // label would then print. The case expects plain zeros.
            EXPECT_FALSE(std::isnan(chances[i])) << i;
        }
    }
}

// Covers both sides of the limit of ten: 4 and 0 pieces are masked, 12 and exactly 10 are not. A
// masked craft can still be touched and shows its detail; the refusal comes at the forge button.
TEST_F(GearForgePopupLayerTest, ShortCraftsAreMaskedAndRefusedWithoutARequest)
{
    setCrafts({{2, 4}, {3, 12}, {5, 10}, {6, 0}, {1, 30}});
    GearForgePopupLayer* forge = openForge();
    ASSERT_NE(forge, nullptr);
    EXPECT_EQ(forge->getSelectedType(), GearForgePopupLayer::kAllTypes);
    EXPECT_EQ(forge->getDetail(), nullptr);
    // Only the first four crafts of the list are in this row, so the fifth, with 30 pieces, is
    // looked for in the row below.
    CCTableViewCell* row = forge->getTable()->cellAtIndex(0);
    ASSERT_NE(row, nullptr);
    // In the list's order; the mask marks the ones too few for a forging.
    const bool masked[] = {true, false, false, true};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The mask node exists only on short crafts, so its presence is the check, whereas the
        // amount is expected on each of the four places.
        EXPECT_EQ(row->getChildByTag(ScreenTag::kGearCraftShortMask + i) != nullptr, masked[i]);
        EXPECT_NE(row->getChildByTag(ScreenTag::kGearCraftAmount + i), nullptr);
    }
    // The fifth craft alone on the second row: its other places take no touch.
    CCTableViewCell* last = forge->getTable()->cellAtIndex(1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getChildByTag(ScreenTag::kGearCraftIcon + 3), nullptr);

    GearCraftDetailLayer* detail = touchCraft(forge, 2);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getCraftCountLabel()->getString(), safeFormat("%s:%d/%d", text("gear_craft").c_str(), 4, 10));
    // The mark is taken after the panel is open and just before the tap, so an empty list of codes
    // afterwards proves that the refusal was decided on the client.
    const size_t before = server.frames().size();
    tapButton(detail, "forge");
    EXPECT_EQ(toastText(), text("not_enough_gear_craft"));
    EXPECT_TRUE(codesAfter(before).empty());
    snapshot("gear_forge");

    // The panel is reused, not rebuilt: the same pointer comes back with new content, which is why
    // detail can still be read on the next line.
    EXPECT_EQ(touchCraft(forge, 3), detail) << "one panel shows the latest choice";
    EXPECT_EQ(detail->getNameLabel()->getString(), text("gear_craft_name_3"));
}

TEST_F(GearForgePopupLayerTest, ACraftTheDataLacksShowsAnEmptyPlaceThatOpensNothing)
{
    // The server's list may name a craft this client's data does not hold.
    setCrafts({{99, 10}, {2, 20}});
    // The unknown craft has ten pieces, enough for a forging, so its bare place comes from the
    // missing data and not from a low count. It keeps place 0 and craft 2 stays at place 1.
    GearForgePopupLayer* forge = openForge();
    ASSERT_NE(forge, nullptr);
    CCTableViewCell* row = forge->getTable()->cellAtIndex(0);
    ASSERT_NE(row, nullptr);
    for (int tag : {ScreenTag::kGearCraftIcon, ScreenTag::kGearCraftFrame, ScreenTag::kGearCraftAmount})
        EXPECT_EQ(row->getChildByTag(tag), nullptr) << tag;
    EXPECT_NE(row->getChildByTag(ScreenTag::kGearCraftIcon + 1), nullptr);
    // Its place: the first item of the row's menu.
    CCMenu* menu = nodesOf<CCMenu>(row).at(0);
    // The touchCraft helper skips entries without a craft, so the place is tapped through the menu
    // item itself, which exists although no icon is drawn on it.
    tapOn(static_cast<CCNode*>(menu->getChildren()->objectAtIndex(0)));
    tick();
    EXPECT_EQ(forge->getDetail(), nullptr);
    GearCraftDetailLayer* detail = touchCraft(forge, 2);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getGearCraftData()->getGearCraft()->getId(), 2);
}

// Walks one open panel through two refusals and three successes. The steps build on each other
// through the player's craft count, which each reply overwrites.
TEST_F(GearForgePopupLayerTest, ForgeRepliesShowTheResultOrWhatIsLacking)
{
    setCrafts({{2, 20}});
    GearForgePopupLayer* forge = openForge();
    ASSERT_NE(forge, nullptr);
    GearCraftDetailLayer* detail = touchCraft(forge, 2);
    ASSERT_NE(detail, nullptr);

    // Materials short after all: the prompt for the id the reply names, and the counts read again.
    size_t before = server.frames().size();
    tapButton(detail, "forge");
    LoopbackServer::Frame request = frameAfter(before);
    // The last number is the essence invested, 0 for a plain forging; the special forge sends the
    // same code with its slider's value there.
    EXPECT_EQ(request.payload, Wire().i32(40351).i32(2).i32(0).bytes());
    // This refusal carries an id in front of the common state. The state says 9 pieces, and the
    // count label below must follow the reply, not the 20 set at the start.
    fail(request, 20013, Wire().i32(800600).add(refusedState(2, 9)));
    settle();
    EXPECT_EQ(toastText(), text("not_enough_gear_craft"));
    EXPECT_EQ(detail->getCountLabel()->getString(), safeFormat(text("own_item_num").c_str(), 9));

    // The refusal left 9 pieces, one short of a forging, and with those the button would stop at
    // the toast and send no request. The count is restored and the screen refreshed before the
    // next tap.
    Player::sharedPlayer()->getGearCraft(2)->setCount(20);
    forge->updateByData();
    // The earlier toast is taken off the scene so that the next toastText can only find the one
    // raised by the second refusal.
    director->getRunningScene()->removeChildByTag(ToastSprite::kTag, true);
    before = server.frames().size();
    tapButton(detail, "forge");
    fail(frameAfter(before), 20011, refusedState(2, 20));
    settle();
    EXPECT_EQ(toastText(), safeFormat(text("too_many_gears").c_str(), 60));

    // Forged: the result over the forge, by the new piece's quality.
    for (int32_t quality : {1, 3, 5}) {
        SCOPED_TRACE(quality);
        // Each reply sets the count to 10, just enough for the next round, so three forgings run
        // from one setup without restoring it.
        before = server.frames().size();
        tapButton(detail, "forge");
        answer(frameAfter(before), Wire().i32(2).i32(10).i32(800002).i64(1000).add(pieceRecord({10 + quality, 2, quality, 1}))
                                      .i32(800012).i32(0));
        settle();
        auto* result = shown<GearForgeResultPopupLayer>();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->getGearData()->getQuality(), quality);
        // The forged piece must also have reached the player's gear. The ids 11, 13 and 15 differ
        // by round, so an earlier piece cannot satisfy a later check.
        EXPECT_NE(gear(10 + quality), nullptr);
        EXPECT_TRUE(showsText(result, result->getGearData()->getDisplayName()));
        EXPECT_TRUE(showsText(result, "Lv 5"));
        // Frame art is numbered from 0 and qualities from 1: a piece of quality 3 gets
        // frame_quality_2.png.
        const std::string frame = "frame_quality_" + std::to_string(quality - 1) + ".png";
        // The frame has no accessor used here, so the sprites under the popup are searched for one
        // that shares the cached texture. Comparing pointers works because the cache hands out one
        // texture per key.
        bool framed = false;
        for (MISprite* sprite : nodesOf<MISprite>(result))
            framed = framed || sprite->getTexture() == CCTextureCache::sharedTextureCache()->textureForKey(frame.c_str());
        EXPECT_TRUE(framed) << frame;
        if (quality == 5) snapshot("gear_forge_result");
        // Its OK reads as that button's art has it: gold.
        for (ButtonLabelTTF* button : nodesOf<ButtonLabelTTF>(result)) {
            const ccColor3B colour = button->getLabel()->getColor();
            EXPECT_TRUE(colour.r == 255 && colour.g == 204 && colour.b == 17);
        }
        tapButton(result, "ok");
        settle();
        EXPECT_EQ(shown<GearForgeResultPopupLayer>(), nullptr);
        // The forge must be the same object as before, still open beneath the result, since detail
        // belongs to it and is tapped again in the next round.
        EXPECT_EQ(shown<GearForgePopupLayer>(), forge);
    }
    EXPECT_TRUE(played("forge_gear.mp3"));
    EXPECT_EQ(detail->getCountLabel()->getString(), safeFormat(text("own_item_num").c_str(), 10));
}

TEST_F(GearForgePopupLayerTest, ObtainOpensTheLevelsOrSaysTheMaterialIsSpecial)
{
    StageLog opened;
    BrennmarPopupLayer* levels = nullptr;
    // Swaps the level popup for a bare one and logs how many levels it was handed. The factory
    // captures two locals by reference, so it may only run while this test does.
    ScreenSeams::setPopup(ScreenNames::kCampaignDetailPopupLayer,
                          [&opened, &levels](int32_t, CCObject* object) -> MIPopupLayer* {
                              auto* campaign = dynamic_cast<CampaignData*>(object);
                              opened.push_back("levels " +
                                               std::to_string(campaign != nullptr ? campaign->getLevels()->count() : 0));
                              levels = new BrennmarPopupLayer();
                              // The new popup's own reference goes to the pool; whoever shows it
                              // has to retain it, and the raw pointer in levels keeps nothing
                              // alive.
                              levels->autorelease();
                              return levels;
                          });
    setCrafts({{2, 20}});
    GearForgePopupLayer* forge = openForge();
    ASSERT_NE(forge, nullptr);
    GearCraftDetailLayer* detail = touchCraft(forge, 2);
    ASSERT_NE(detail, nullptr);
    const struct
    {
        const char* name;
        std::vector<int32_t> levels;
        int32_t error;
        StageLog opened;
        std::string toast;
    } cases[] = {
        {"two levels", {101, 102}, 0, {"levels 2"}, ""},
        {"no level", {}, 0, {}, text("obtain_method_is_special")},
        {"refused", {}, 20004, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        // Two of the three cases expect no toast at all, so one left over from the case before
        // would fail them.
        director->getRunningScene()->removeChildByTag(ToastSprite::kTag, true);
        const size_t before = server.frames().size();
        tapButton(detail, "obtain_method");
        LoopbackServer::Frame query = frameAfter(before);
        EXPECT_EQ(query.payload, Wire().i32(40358).i32(3).i32(2).bytes());
        // An error code of 0 stands for a successful reply. Success with an empty list is a case
        // of its own: it raises a toast, while a refusal leaves the screen silent.
        if (c.error != 0) {
            fail(query, c.error);
        } else {
            Wire reply = Wire().i32(800002).i64(5000).i32(static_cast<int32_t>(c.levels.size()));
            // Each level is a record of four numbers led by its id, and the count written before
            // must match the number of records.
            for (int32_t level : c.levels) reply.i32(level).i32(1).i32(2).i32(1);
            answer(query, reply);
        }
        settle();
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(toastText(), c.toast);
        if (levels != nullptr) {
            // The forge comes back when the levels close.
            levels->onCloseButton();
            // Cleared because the later cases open no popup and would otherwise close one that is
            // already gone.
            levels = nullptr;
            settle();
            EXPECT_EQ(shown<GearForgePopupLayer>(), forge);
        }
    }
}

TEST_F(GearForgePopupLayerTest, SpecialForgeCapsTheSliderAndSendsOnlyWithEssence)
{
    // Twenty pieces carry all three rounds: only the middle one forges, and its reply leaves 10,
    // so the last round can still open the special forge.
    setCrafts({{2, 20}});
    const struct
    {
        int32_t essence;
        // The slider's range and the value it may reach are separate: without essence the range is
        // 0 to 1 but the allowed value 0. With 500 essence both stop at 100, the most one forging
        // takes.
        float maximum;
        float allowed;
    } cases[] = {{0, 1, 0}, {30, 30, 30}, {500, 100, 100}};
    GearForgePopupLayer* forge = openForge();
    ASSERT_NE(forge, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.essence);
        // Set before the popup opens, as the limits are read from it afterwards. It also replaces
        // the 5 essence that the forging reply of the middle round leaves.
        Player::sharedPlayer()->setGearEssence(c.essence);
        GearForgeSpecialPopupLayer* special = openSpecial(forge, 2);
        ASSERT_NE(special, nullptr);
        EXPECT_FLOAT_EQ(special->getSlider()->getMaximumValue(), c.maximum);
        EXPECT_FLOAT_EQ(special->getSlider()->getMaximumAllowedValue(), c.allowed);
        EXPECT_EQ(special->invested(), 0);
        EXPECT_EQ(special->getEssenceLabel()->getString(),
                  safeFormat("%s:%lld/%d", text("gear_essence").c_str(), static_cast<long long>(c.essence), 0));
        // At 0 the shares of the weights past the free first quality.
        ASSERT_EQ(special->getQualityLabels().size(), 5U);
        EXPECT_EQ(special->getQualityLabels()[1]->getString(), text("gear_quality_2") + ":60.0%");

        const size_t before = server.frames().size();
        tapButton(special, "ok");
        EXPECT_EQ(toastText(), text("need_gear_essence"));
        EXPECT_TRUE(codesAfter(before).empty());
        if (c.essence == 30) {
            // Of 25 essence, 10 pass the second quality and 15 go into the third, which misses 5
            // of its 20. The products are 12*5 = 60, 6*20 = 120 and 2*20 = 40, so the third
            // quality shows 60/220 = 27.3%.
            special->getSlider()->setValue(25);
            EXPECT_EQ(special->getQualityLabels()[0]->getString(), text("gear_quality_1") + ":0.0%");
            EXPECT_EQ(special->getQualityLabels()[1]->getString(), text("gear_quality_2") + ":0.0%");
            EXPECT_EQ(special->getQualityLabels()[2]->getString(), text("gear_quality_3") + ":27.3%");
            snapshot("gear_forge_special");
            tapButton(special, "ok");
            // The mark from before the first tap still serves, since that tap was shown to send
            // nothing.
            LoopbackServer::Frame request = frameAfter(before);
            EXPECT_EQ(request.payload, Wire().i32(40351).i32(2).i32(25).bytes());
            answer(request, Wire().i32(2).i32(10).i32(800002).i64(1000).add(pieceRecord({7, 2, 4, 1})).i32(800012).i32(5));
            settle();
            EXPECT_EQ(shown<GearForgeSpecialPopupLayer>(), nullptr) << "forged, it closes";
            auto* result = shown<GearForgeResultPopupLayer>();
            ASSERT_NE(result, nullptr);
            tapButton(result, "ok");
            settle();
        } else {
            // Where nothing was forged the popup stays open, and it has to go before the next
            // round taps the panel beneath it.
            closePopup(special);
        }
    }
}

TEST_F(GearForgePopupLayerTest, ThePlusOpensTheEssenceShopOnlyWhenTheServedShopHasIt)
{
    setCrafts({{2, 20}});
    // The served shop without the essence group first: the shop that opens asks the server for its
    // offers, and its overlay then waits for the answer.
    for (bool served : {false, true}) {
        SCOPED_TRACE(served ? "with the essence group" : "a served shop without it");
        // The file is replaced in the bundle first, then the shop is unloaded and loaded again, so
        // that the shared shop holds the groups of this round's file.
        data->bundle.download("shop.xml", served ? SampleBundle::sampleFile("shop.xml") : "<shop></shop>");
        Shop::sharedShop()->unload();
        ASSERT_EQ(Shop::sharedShop()->load(), 1);
        // Checks the setup itself: without it, a sample file lacking the group would look like a
        // fault of the plus button.
        ASSERT_EQ(Shop::sharedShop()->getShopGroup(GearForgeSpecialPopupLayer::kEssenceShopGroup) != nullptr,
                  served);
        GearForgePopupLayer* forge = openForge();
        ASSERT_NE(forge, nullptr);
        GearForgeSpecialPopupLayer* special = openSpecial(forge, 2);
        ASSERT_NE(special, nullptr);
        tapOn(special->getPlusButton());
        settle();
        auto* shop = shown<PurchasePopupLayer>();
        ASSERT_EQ(shop != nullptr, served);
        if (shop != nullptr) {
            EXPECT_EQ(shop->getCurrentGroup(),
                      Shop::sharedShop()->getShopGroup(GearForgeSpecialPopupLayer::kEssenceShopGroup));
        } else {
            // Closed from the top down, special forge before forge, to leave a bare screen for the
            // second round, which opens its own forge.
            closePopup(special);
            closePopup(forge);
        }
    }
}

}  // namespace
