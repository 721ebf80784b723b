/*
 * Checks how quests lead the player on, from the quest list popup and from the main quest banner.
 * Quests are built from XML or from wire records; goToQuestTarget or a touch then either sends a
 * request to the scripted server or opens a screen, which a recorder notes in the shared opened
 * list instead of showing it. The tests count server frames before an action and settle after it,
 * so that each check sees just that action's effect. The banner tests set the player's main quest
 * and call updateByData before they look at arrow, chest and shine.
 */
#include <gtest/gtest.h>

#include "core/CCInteger.h"
#include "data/features/FeatureUnlockCache.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "game/screens/PiecePlace.h"
#include "game/screens/other/QuestScreensTestSupport.h"
#include "protocol/alliance/ProtocolAllianceQueryMember.h"
#include "protocol/campaign/ProtocolQueryCampaignData.h"
#include "protocol/gear/ProtocolGemShopQuery.h"
#include "protocol/items/ProtocolQueryInventory.h"
#include "protocol/map/ProtocolMapQuery.h"
#include "protocol/quests/ProtocolQuestComplete.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/other/GoToQuestTarget.h"
#include "screens/other/MainQuestSprite.h"
#include "screens/other/QuestListPopupLayer.h"
#include "screens/other/QuestTableView.h"

namespace {

class QuestListPopupLayerTest : public QuestScreensTest
{
protected:
    QuestListPopupLayer* openList(CCArray* quests)
    {
        // The quests travel as the popup's object argument, with 0 as its value; the popup found
        // on top afterwards is retained by keep, so the pointer stays usable through the whole
        // test.
        EXPECT_TRUE(ScreenSeams::showPopup(ScreenNames::kQuestListPopupLayer, 0, quests));
        settle();
        return keep(topPopup<QuestListPopupLayer>());
    }

    static CCNode* part(QuestListPopupLayer* list, unsigned int row, int tag)
    {
        CCTableViewCell* cell = list->getTable()->cellAtIndex(row);
        // Null stands for a missing cell as well as a missing child, and shows turns both into
        // false; a part that must exist needs its own check against null.
        return cell != nullptr ? cell->getChildByTag(tag) : nullptr;
    }
    static bool shows(QuestListPopupLayer* list, unsigned int row, int tag)
    {
        CCNode* node = part(list, row, tag);
        return node != nullptr && node->isVisible();
    }

    // The status and list part of a claim's reply: no main quest, no badge, then the records.
    static Wire statusAndList(const std::vector<Wire>& records)
    {
        Wire wire;
        // The count comes from the vector, so two records give 0, 0, 2 and then both records. Each
        // record is group, quest id, done flag and a 64-bit progress, the same order that record()
        // writes.
        wire.i32(0).i32(0).i32(static_cast<int32_t>(records.size()));
        for (const Wire& record : records) wire.add(record);
        return wire;
    }
};

TEST_F(QuestListPopupLayerTest, EveryQuestTypeLeadsToItsScreenRequestOrMap)
{
    // Two different numbers, so that swapped coordinates would show: the map query is expected to
    // carry 12 and then 34, Y before X.
    player()->setCityY(12);
    player()->setCityX(34);
    struct Case
    {
        const char* type;
        int64_t param;
        int32_t request;     // the query sent, or 0
        const char* screen;  // the screen opened, or null
        int32_t building;    // for the building popup
        bool closes;         // the list closes
    };
    // The building is not always the quest's parameter: building_level_up with 5 opens building 5,
    // but research_level_up with 101 opens building 7. Rows with a request open no screen at once
    // and close the list; rows with a screen send nothing and leave the list open.
    const Case cases[] = {
        {"building_level_up", 5, 0, ScreenNames::kOpenBuildingPopup, 5, false},
        {"assign_worker", 3, 0, ScreenNames::kOpenBuildingPopup, 3, false},
        {"research_level_up", 101, 0, ScreenNames::kOpenBuildingPopup, 7, false},
        {"play_blackjack", 1, 0, ScreenNames::kOpenBuildingPopup, 6, false},
        {"train_troop", 1, 0, ScreenNames::kOpenBuildingPopup, 9, false},
        {"build_trap", 1, 0, ScreenNames::kOpenBuildingPopup, 2, false},
        {"attack_campaign_level", 101, ProtocolQueryCampaignData::kCode, nullptr, 0, true},
        {"attack_lair_level", 1, ProtocolMapQuery::kCode, nullptr, 0, true},
        {"harvest", 1, ProtocolMapQuery::kCode, nullptr, 0, true},
        {"attack_player", 1, ProtocolMapQuery::kCode, nullptr, 0, true},
        {"use_book_of_leadership", 1, ProtocolQueryInventory::kCode, nullptr, 0, true},
        {"use_item", 1, ProtocolQueryInventory::kCode, nullptr, 0, true},
        {"merge_item", 1, ProtocolQueryInventory::kCode, nullptr, 0, true},
        {"alliance", 1, ProtocolAllianceQueryMember::kCode, nullptr, 0, true},
        {"buy_gem", 1, ProtocolGemShopQuery::kCode, nullptr, 0, true},
        {"forge_gear", 1, 0, ScreenNames::kGearForgePopupLayer, 0, false},
        {"use_gear", 1, 0, ScreenNames::kPlayerPopupLayer, 0, false},
        {"use_hero_skill_point", 1, 0, ScreenNames::kPlayerPopupLayer, 0, false},
        {"change_nickname", 1, 0, ScreenNames::kPlayerPopupLayer, 0, false},
        {"break_gear", 1, 0, ScreenNames::kGearPopupLayer, 0, false},
        {"embed_gem", 1, 0, ScreenNames::kGearPopupLayer, 0, false},
        {"embed_rune", 1, 0, ScreenNames::kGearPopupLayer, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        QuestListPopupLayer* list = openList(CCArray::create());
        // A fatal failure here ends the whole test, not just this case, so the later rows would go
        // unchecked.
        ASSERT_NE(list, nullptr);
        // Held past its closing, which removes it.
        list->retain();
        // The recorder keeps adding to this list, and the check for exactly one opened screen
        // holds only if the previous case's entry is gone.
        opened.clear();
        const size_t before = server.frames().size();
        goToQuestTarget(holding(makeQuest(c.type, c.param)), list);
        settle();
        if (c.request != 0) {
            const LoopbackServer::Frame frame = nextFrame(before);
            EXPECT_EQ(frame.code, c.request);
            if (c.request == ProtocolMapQuery::kCode) {
                EXPECT_EQ(frame.payload, expectedRequestBytes(c.request, Wire().i32(12).i32(34)));
            }
            EXPECT_TRUE(opened.empty());
            // The reply is the main layer's: it opens the screen.
            answerError(frame, 20004);
            settle();
        } else {
            EXPECT_EQ(server.frames().size(), before);
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].name, c.screen);
            // The list makes way for what opens.
            if (c.screen != ScreenNames::kGearPopupLayer) {
                // Just the building popup is handed the quest list itself as its object; the forge
                // and player popups must get something else or null.
                EXPECT_EQ(opened[0].object == list, c.screen == ScreenNames::kOpenBuildingPopup);
            }
            if (c.screen == ScreenNames::kOpenBuildingPopup) {
                EXPECT_EQ(opened[0].value, c.building);
            }
            if (c.screen == ScreenNames::kGearPopupLayer) {
                // The recorder copied the integers while the popup was being opened, so their
                // order, 6 first and then 0 to 5, can be checked without touching the array again.
                EXPECT_EQ(opened[0].numbers, (std::vector<int>{6, 0, 1, 2, 3, 4, 5}));
            }
        }
        EXPECT_EQ(list->isClosing(), c.closes);
        // Cases that leave the list open close it here, so that the next case does not open its
        // list on top of this one.
        if (!list->isClosing()) list->onCloseButton();
        settle();
        list->release();
    }
}

class QuestWithLockedFeaturesTest : public QuestListPopupLayerTest
{
protected:
    // gtest constructs the fixture before it calls SetUp, and SetUp passes this level on to
    // setBuildingLevel. Level 1 in place of the default 10 leaves the campaign locked.
    QuestWithLockedFeaturesTest() { strongholdLevel = 1; }
};

TEST_F(QuestWithLockedFeaturesTest, ALockedFeatureOnlyTellsAndAnUnknownTypeDoesNothing)
{
    QuestListPopupLayer* list = openList(CCArray::create());
    ASSERT_NE(list, nullptr);
    const size_t before = server.frames().size();
    goToQuestTarget(holding(makeQuest("attack_campaign_level", 101)), list);
    settle();
    EXPECT_EQ(toastText(), FeatureUnlockCache::sharedFeatureUnlockCache()->getLockedText(0));
    EXPECT_FALSE(list->isClosing());

    goToQuestTarget(holding(makeQuest("not_a_quest_type", 1)), list);
    settle();
    // The count was taken before the locked quest, so this one check covers both calls: neither
    // the locked feature nor the unknown type sent a request.
    EXPECT_EQ(server.frames().size(), before);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(list->isClosing());
}

TEST_F(QuestListPopupLayerTest, AMapQuestOnTheMapOnlyClosesTheList)
{
    QuestListPopupLayer* list = openList(CCArray::create());
    ASSERT_NE(list, nullptr);
    list->retain();
    const int tag = screen->getTag();
    // With this tag the current screen counts as the map. The same quest type sends a map query
    // from the plain screen in the table test above; here it must send nothing and just close the
    // list.
    screen->setTag(6400000);
    const size_t before = server.frames().size();
    goToQuestTarget(holding(makeQuest("attack_lair_level", 1)), list);
    settle();
    // Restored before the checks, so the screen has its own tag again for the rest of the test and
    // the teardown.
    screen->setTag(tag);
    EXPECT_EQ(server.frames().size(), before);
    EXPECT_TRUE(list->isClosing());
    list->release();
}

TEST_F(QuestListPopupLayerTest, DoneQuestsShowTheClaimAndOpenOnesTheirProgressAndWay)
{
    // Row 0 is a finished quest and row 1 an open one, so every part that depends on the state is
    // seen both shown and hidden, or the other way round, in one table.
    QuestListPopupLayer* list = openList(listOf({record(1, 101, true, 1), record(2, 201, false, 0)}));
    ASSERT_NE(list, nullptr);
    snapshot("quest-list");
    const QuestTableView::Tags& t = QuestTableView::kTags;
    EXPECT_TRUE(shows(list, 0, t.highlightedBackground));
    EXPECT_FALSE(shows(list, 0, t.plainBackground));
    EXPECT_TRUE(shows(list, 0, t.claim));
    EXPECT_FALSE(shows(list, 0, t.goTo));
    EXPECT_FALSE(shows(list, 0, t.counter));

    EXPECT_TRUE(shows(list, 1, t.plainBackground));
    EXPECT_FALSE(shows(list, 1, t.claim));
    EXPECT_TRUE(shows(list, 1, t.goTo));
    auto* counter = dynamic_cast<MILabelTTF*>(part(list, 1, t.counter));
    ASSERT_NE(counter, nullptr);
    // The 0 is the progress sent in the record. The record carries no goal, so the 1 has to come
    // from the quest's own data.
    EXPECT_STREQ(counter->getString(), "0/1");
    EXPECT_NE(part(list, 1, t.icon), nullptr);
    EXPECT_NE(part(list, 1, t.rewards), nullptr);

    // The title's box starts 0.01 of the row inside its plate and is as wide as the plate.
    auto* name = dynamic_cast<MILabelTTF*>(part(list, 1, t.name));
    ASSERT_NE(name, nullptr);
    CCNode* cell = name->getParent();
    // The plate is found by its texture among the cell's children. The cache gives null for an
    // image that was never loaded, and the null test in the loop then keeps a sprite without a
    // texture from passing as the plate.
    CCTexture2D* plateTexture = CCTextureCache::sharedTextureCache()->textureForKey("bg_text_1.png");
    CCSprite* plate = nullptr;
    for (unsigned int i = 0; i < cell->getChildren()->count(); ++i) {
        auto* sprite = dynamic_cast<CCSprite*>(cell->getChildren()->objectAtIndex(i));
        if (sprite != nullptr && plateTexture != nullptr && sprite->getTexture() == plateTexture) plate = sprite;
    }
    ASSERT_NE(plate, nullptr);
    EXPECT_NEAR(name->boundingBox().getMinX(), plate->boundingBox().getMinX() + 0.01f * cell->getContentSize().width,
                0.5f);
    EXPECT_NEAR(name->getDimensions().width, plate->boundingBox().size.width, 0.5f);

    // The go-to button leads to the academy with the list making way.
    auto* button = dynamic_cast<ButtonLabelTTF*>(part(list, 1, t.goTo));
    ASSERT_NE(button, nullptr);
    press(button);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].value, 7);
    EXPECT_EQ(opened[0].object, list);
}

TEST_F(QuestListPopupLayerTest, ClaimingAnOpenQuestLeadsToItsTargetWithTheListStillOpen)
{
    QuestListPopupLayer* list = openList(listOf({record(2, 201, false, 0)}));
    ASSERT_NE(list, nullptr);
    const size_t before = server.frames().size();
    // The row's background is pressed here, not the go-to button: this touch sends a claim even
    // though the quest is not done.
    press(part(list, 0, QuestTableView::kTags.plainBackground));
    // The first number is the record's group, 2. The second is 1 for a claim from the list; a tap
    // on the banner sends 0 in its place, as the banner test expects.
    const LoopbackServer::Frame claim = expectRequest(before, ProtocolQuestComplete::kCode, Wire().i32(2).i32(1));
    // This error reply still carries the status and the list. The popup uses neither as a reason
    // to close: the quest's target opens, here building 7.
    answerError(claim, 20013, statusAndList({Wire().i32(2).i32(201).i32(0).i64(0)}));
    settle();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, ScreenNames::kOpenBuildingPopup);
    EXPECT_EQ(opened[0].value, 7);
    // Null, where the go-to button passes the list: nothing is told to make way, so the list stays
    // on top.
    EXPECT_EQ(opened[0].object, nullptr);
    EXPECT_EQ(topPopup<QuestListPopupLayer>(), list);
    EXPECT_FALSE(list->isClosing());
}

TEST_F(QuestListPopupLayerTest, AClaimTakesTheNewListAndTheMainLayerShowsTheRewards)
{
    QuestListPopupLayer* list = openList(listOf({record(1, 101, true, 1), record(2, 201, false, 0)}));
    ASSERT_NE(list, nullptr);
    const size_t before = server.frames().size();
    press(part(list, 0, QuestTableView::kTags.claim));
    const LoopbackServer::Frame claim = expectRequest(before, ProtocolQuestComplete::kCode, Wire().i32(1).i32(1));
    // One reward, no notices, then the group's next quest with the research one.
    answer(claim, Wire().add(goldRewards(1)).i32(0).add(statusAndList({Wire().i32(1).i32(102).i32(0).i64(1),
                                                                       Wire().i32(2).i32(201).i32(0).i64(0)})));
    settle();
    // The open table takes over the reply's records: quest 102 replaces 101 as the first row for
    // group 1, and the research quest keeps the count at two.
    ASSERT_EQ(list->getTable()->getData()->count(), 2u);
    auto* first = dynamic_cast<QuestData*>(list->getTable()->getData()->objectAtIndex(0));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->getQuest(), nullptr);
    EXPECT_EQ(first->getQuest()->getId(), 102);
    EXPECT_NE(topPopup<RewardPopupLayer>(), nullptr);
}

TEST_F(QuestListPopupLayerTest, TheBannerFollowsTheMainQuest)
{
    const CCRect place(0.5f, 0.9f, 0.6f, 0.072f);
    CCNode* node = ScreenSeams::createPiece(ScreenNames::kMainQuestSprite, {place, screen, -1});
    auto* banner = dynamic_cast<MainQuestSprite*>(node);
    ASSERT_NE(banner, nullptr);
    expectPieceInPlace(banner, screen, place);
    EXPECT_EQ(banner->getTouchPriority(), -1);
    screen->reorderChild(banner, 5);
    settle();
    // No main quest has been set yet, so a fresh banner has to start hidden.
    EXPECT_FALSE(banner->isVisible());

    // Open: the arrow runs right after the text; no chest, no shine.
    player()->setMainQuest(record(2, 201, false, 0));
    banner->updateByData();
    EXPECT_TRUE(banner->isVisible());
    EXPECT_TRUE(banner->getArrow()->isVisible());
    // The position is read before and after some frames have run; a difference shows that the
    // arrow is moving, not just visible.
    const float start = banner->getArrow()->getPositionX();
    settle();
    EXPECT_NE(banner->getArrow()->getPositionX(), start);
    EXPECT_FALSE(banner->getChest()->isVisible());
    EXPECT_FALSE(banner->getShine()->isVisible());

    // Done: the chest with its shine right after the text; the arrow stops.
    player()->setMainQuest(record(1, 101, true, 1));
    banner->updateByData();
    snapshot("main-quest");
    EXPECT_FALSE(banner->getArrow()->isVisible());
    EXPECT_TRUE(banner->getChest()->isVisible());
    EXPECT_TRUE(banner->getShine()->isVisible());
    const float width = banner->getContentSize().width;
    const float text = textWidthRatio(banner->getLabel()->getString(), 0.5f, 1.0f, banner);
    // The chest's left edge is the icon's right edge plus the text's share of the width and a gap
    // of 0.005. On a banner 400 wide with a text ratio of 0.5 that is 400 * 0.505 = 202 past the
    // icon.
    EXPECT_NEAR(banner->getChest()->boundingBox().getMinX(), banner->getIconRight() + width * (text + 0.005f), 1.0f);
    // The shine's position is its middle, so it is compared with the chest's left edge plus half
    // the chest's width.
    EXPECT_NEAR(banner->getShine()->getPositionX(), banner->getChest()->boundingBox().getMinX() + banner->getChest()->boundingBox().size.width / 2, 1.0f);

    const size_t before = server.frames().size();
    tapOn(banner);
    settle();
    expectRequest(before, ProtocolQuestComplete::kCode, Wire().i32(1).i32(0));

    // Without a main quest it hides and takes no touch.
    player()->setMainQuest(nullptr);
    banner->updateByData();
    EXPECT_FALSE(banner->isVisible());
    const size_t after = server.frames().size();
    tapOn(banner);
    settle();
    EXPECT_EQ(server.frames().size(), after);
}

TEST_F(QuestListPopupLayerTest, ALongDescriptionKeepsTheBannersFontAndTheArrowFollowsItsText)
{
    auto* banner = dynamic_cast<MainQuestSprite*>(
        ScreenSeams::createPiece(ScreenNames::kMainQuestSprite, {CCRect(0.5f, 0.88f, 0.6f, 0.072f), screen}));
    ASSERT_NE(banner, nullptr);
    screen->reorderChild(banner, 5);
    MILabelTTF* label = banner->getLabel();
    // Read before any quest text is set, so both descriptions are compared with the font the
    // banner was created with.
    const float font = label->getFontSize();
    // A long description and a short one: the same font; the arrow starts where the text ends,
    // measured at that font.
    float arrowLeft[2] = {};
    float textWidth[2] = {};
    const struct
    {
        int32_t group;
        int32_t quest;
    } cases[] = {{7, 702}, {1, 101}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].quest);
        player()->setMainQuest(record(cases[i].group, cases[i].quest, false, 0));
        banner->updateByData();
        EXPECT_FLOAT_EQ(label->getFontSize(), font);
        arrowLeft[i] = banner->getArrow()->boundingBox().getMinX();
        textWidth[i] = textWidthRatio(label->getString(), 0.5f, 1.0f, banner) * banner->getContentSize().width;
    }
    // Without a real difference in length the next check would compare zero with zero and prove
    // nothing.
    EXPECT_GT(textWidth[0], textWidth[1]);
    // Comparing differences cancels the icon and the gap, which are the same in both cases. If the
    // long text is 120 wider than the short one, the arrow must start 120 further right.
    EXPECT_NEAR(arrowLeft[0] - arrowLeft[1], textWidth[0] - textWidth[1], 1.0f);
}

TEST_F(QuestListPopupLayerTest, TheShineOfADoneQuestTurnsAtItsSizeWhereverTheBannerStands)
{
    player()->setMainQuest(record(1, 101, true, 1));
    // The city's second row, and the map's top row, where its turning corners pass the window's top.
    for (const float y : {0.88f, 0.964f}) {
        SCOPED_TRACE(y);
        auto* banner = dynamic_cast<MainQuestSprite*>(
            ScreenSeams::createPiece(ScreenNames::kMainQuestSprite, {CCRect(0.5f, y, 0.6f, 0.072f), screen}));
        ASSERT_NE(banner, nullptr);
        screen->reorderChild(banner, 5);
        banner->updateByData();
        settle();
        MISprite* shine = banner->getShine();
        ASSERT_TRUE(shine->isVisible());
        // Content size times scale is used because a bounding box grows and shrinks as the sprite
        // turns. A banner 50 high needs a shine 100 high.
        EXPECT_NEAR(shine->getContentSize().height * shine->getScaleY(), 2 * banner->getContentSize().height, 0.5f);
        // Taken off the screen so that the next height is tested with a single banner in place.
        banner->removeFromParentAndCleanup(true);
    }
}

}  // namespace
