/*
 * Walks the campaign screens against a loopback server: the map, the detail popup of a campaign,
 * starting or auto-running a level, chests, resets, shops and the way back from a fight. Tests
 * feed the player's campaigns through the same reader as a server reply, enter the map, touch a
 * campaign and answer its level query, which opens the detail. The current player, the caches, the
 * screen registry and the shared fight outlive a single step, so a test that replaces a registered
 * popup puts the registry back. Waiting for a toast to fade keeps an old text from passing as the
 * next one.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "core/CCArray.h"
#include "data/campaign/Campaign.h"
#include "data/campaign/CampaignCache.h"
#include "data/campaign/Level.h"
#include "data/items/ItemCache.h"
#include "data/items/Shop.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/BrennmarPopupLayer.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelAtlas.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/ToastSprite.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIScrollView.h"
#include "framework/MIUtils.h"
#include "framework/ui/MISprite.h"
#include "game/screens/common/ThemeInPlace.h"
#include "game/screens/city/CityPopupTestSupport.h"
#include "model/campaign/CampaignData.h"
#include "model/campaign/LevelCombatData.h"
#include "model/campaign/LevelData.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "protocol/campaign/ProtocolClaimCampaignReward.h"
#include "protocol/campaign/ProtocolLevelAttackResult.h"
#include "protocol/campaign/ProtocolQueryCampaignData.h"
#include "protocol/campaign/ProtocolLevelAutoRun.h"
#include "protocol/campaign/ProtocolLevelDataReset.h"
#include "protocol/campaign/ProtocolQueryLevelData.h"
#include "screens/combat/CampaignBackgroundContainer.h"
#include "screens/combat/CampaignBackgroundLayer.h"
#include "screens/combat/CampaignDetailPopupLayer.h"
#include "screens/combat/CampaignMainLayer.h"
#include "screens/combat/CampaignSprite.h"
#include "screens/other/FeatureTipLayer.h"
#include "screens/combat/LevelCombatMainLayer.h"
#include "screens/combat/LevelCombatResultWinPopupLayer.h"
#include "screens/main/BrennmarFunButtonGroup.h"
#include "screens/main/GameHooks.h"
#include "screens/common/ScreenActions.h"
#include "screens/combat/LevelSprite.h"
#include "screens/common/StarSprite.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"
#include "screens/shop/PurchasePopupLayer.h"
#include "support/CurrentAccount.h"
#include "support/ScreenSnapshot.h"

namespace {

// One level as levelsReply writes it. A row has no id: its place in the list decides the level, so
// for campaign 1 the first row is level 101 and the third is 103.
struct LevelRow
{
    int32_t clears;
    int32_t stars;
    bool unlocked;
};

class CampaignScreensTest : public CityPopupTest
{
protected:
    void SetUp() override
    {
        CityPopupTest::SetUp();
        // A fatal failure in the base's SetUp leaves that function alone, so this one has to check
        // for it before using what the base should have made.
        if (HasFatalFailure()) return;
        // The campaign map's first-time tip is a new player's: these tests look at what lies under it.
        data->leaveOutTipsOn({ScreenTag::kCity, ScreenTag::kCampaignMap});
        ASSERT_FALSE(data->failed);
        giveAccount();
        // Puts the popups and screens in the registry. Tests that swap an entry for a recorder
        // call this again to undo the swap.
        registerWatchedGameScreens();
        // Every picture as the generated theme draws it, the city fixture's shared ones too.
        putThemeInPlace(data->bundle.home.file("data/brennmar/"));
    }
    void TearDown() override
    {
        // The fight is shared state that the loop test installs; it is cleared before the base
        // tears down the rest, so that it does not reach the next test.
        LevelCombatData::setSharedLevelCombatData(nullptr);
        dropAccount();
        CityPopupTest::TearDown();
    }

    // The player's campaigns: (id, stars, unlocked) each.
    // The toast on the running scene has faded out, or none came.
    bool toastFaded()
    {
        CCNode* toast = director->getRunningScene()->getChildByTag(ToastSprite::kTag);
        // One label with any opacity left is enough to count the toast as showing; tests wait on
        // this before provoking another toast.
        for (MILabelTTF* label : nodesOf<MILabelTTF>(toast)) {
            if (label->getOpacity() > 0) return false;
        }
        return true;
    }

    // Takes (id, stars, unlocked) tuples and writes them as the server does: the count, then three
    // 32-bit numbers for each. The order matters, because the last unlocked entry is the current
    // campaign that the map opens on.
    static void setCampaigns(const std::vector<std::tuple<int32_t, int32_t, bool>>& campaigns)
    {
        Wire w;
        w.i32(static_cast<int32_t>(campaigns.size()));
        for (const auto& [id, stars, unlocked] : campaigns) w.i32(id).i32(stars).i32(unlocked ? 1 : 0);
        // The buffer belongs to the caller, who releases it after reading.
        MISocketBuffer* buffer = w.buffer();
        ASSERT_TRUE(Player::sharedPlayer()->readCampaigns(buffer));
        buffer->release();
    }
    static void setProperty(const Wire& update)
    {
        MISocketBuffer* buffer = update.buffer();
        // The reader reports failure by a negative number, so 0 already counts as success.
        EXPECT_GE(Player::sharedPlayer()->readPropertyUpdate(buffer), 0);
        buffer->release();
    }
    // Property 800006 with its value and a 64-bit field. The same three fields open the level
    // reply, so a test that needs a certain energy in the detail has to repeat it there, or the
    // reply would overwrite it.
    static void setEnergy(int32_t energy) { setProperty(Wire().i32(800006).i32(energy).i64(0)); }
    static void setItems(int32_t id, int32_t count)
    {
        MISocketBuffer* buffer = Wire().i32(id).i32(count).buffer();
        EXPECT_TRUE(Player::sharedPlayer()->readItemCount(buffer));
        buffer->release();
    }
    // The reply to 40452: the energy, the chest tier and one row per level.
    static Wire levelsReply(int32_t energy, int32_t tier, const std::vector<LevelRow>& levels)
    {
        // The tier tells how far the chests are claimed: -1 for none yet, 0 once the first is
        // taken and 2 when all are.
        Wire w;
        w.i32(800006).i32(energy).i64(0).i32(tier);
        for (const LevelRow& level : levels) w.i32(level.clears).i32(level.stars).i32(level.unlocked ? 1 : 0);
        return w;
    }
    CampaignMainLayer* enterMap(CCObject* campaign = nullptr)
    {
        // Goes through the screen registry like the game itself. With a campaign the map asks for
        // its levels at once and opens its detail on the reply; with null it waits for a touch.
        EXPECT_TRUE(ScreenSeams::replaceMainLayer(ScreenNames::kCampaignMainLayer, 0, campaign));
        settle();
        // Null when some other layer is current, so callers check before going on.
        return dynamic_cast<CampaignMainLayer*>(MIMainLayer::getCurrentMainLayer());
    }
    static std::vector<CampaignSprite*> spritesOf(CampaignMainLayer* map)
    {
        std::vector<CampaignSprite*> sprites;
        // A cocos2d node has no child array until its first child is added, hence the null check
        // in the loop. Sprites come out in child order, which here puts campaign 1 first.
        CCArray* children = map->getBackgroundLayer()->getContainer()->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i)
            if (auto* sprite = dynamic_cast<CampaignSprite*>(children->objectAtIndex(i))) sprites.push_back(sprite);
        return sprites;
    }
    static CampaignDetailPopupLayer* openDetail()
    {
        // Searches the current screen's children, so null means that no detail is open; one test
        // relies on that to show that nothing opens before the reply.
        MIMainLayer* main = MIMainLayer::getCurrentMainLayer();
        CCArray* children = main != nullptr ? main->getChildren() : nullptr;
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i)
            if (auto* popup = dynamic_cast<CampaignDetailPopupLayer*>(children->objectAtIndex(i))) return popup;
        return nullptr;
    }
    // The map of campaign 1, its detail opened by a touch and the reply.
    CampaignDetailPopupLayer* detailOf(const Wire& reply)
    {
        // The stars of a campaign come from this entry and not from the rows of the reply: the
        // detail shows 4/9 even where the rows add up to 3. Each call enters a new map, so popups
        // of an earlier call are out of the way.
        setCampaigns({{1, 4, true}, {2, 0, false}});
        CampaignMainLayer* map = enterMap();
        if (map == nullptr) return nullptr;
        const size_t before = server.frames().size();
        tapOn(spritesOf(map).front()->getTouchItem());
        answer(frameAfter(before), reply);
        settle();
        return openDetail();
    }
    static CampaignData* campaignData(int32_t id) { return Player::sharedPlayer()->getCampaignData(id); }
    // A missing label gives a text of its own, so that it cannot be mistaken for an empty one.
    static std::string text(MILabelTTF* label) { return label != nullptr ? label->getString() : "<none>"; }
};

TEST_F(CampaignScreensTest, LockedCampaignsAreHiddenAndATouchedOneAsksForItsLevels)
{
    setCampaigns({{1, 4, true}, {2, 0, false}});
    CampaignMainLayer* map = enterMap();
    ASSERT_NE(map, nullptr);
    const std::vector<CampaignSprite*> sprites = spritesOf(map);
    // The locked campaign has its sprite as well; what is hidden are the parts of it.
    ASSERT_EQ(sprites.size(), 2u);
    CampaignSprite* open = sprites[0];
    CampaignSprite* locked = sprites[1];
    EXPECT_TRUE(open->getPicture()->isVisible());
    EXPECT_TRUE(open->getArrow()->isVisible()) << "the campaign reached last";
    // Nine is three levels of three stars each.
    EXPECT_EQ(std::string(open->getStarLabel()->getString()), "4/9");
    for (CCNode* part : {static_cast<CCNode*>(locked->getPicture()), static_cast<CCNode*>(locked->getArrow()),
                         static_cast<CCNode*>(locked->getStarLabel()), static_cast<CCNode*>(locked->getTouchItem())})
        EXPECT_FALSE(part->isVisible());
    writeScreenSnapshot("campaign-map");

    const size_t before = server.frames().size();
    tapOn(locked->getTouchItem());
    // A request would take some frames to reach the server, so the count is compared only after
    // ten of them.
    for (int i = 0; i < 10; ++i) tick();
    EXPECT_EQ(server.frames().size(), before) << "a locked campaign cannot be touched";
    tapOn(open->getTouchItem());
    const LoopbackServer::Frame query = frameAfter(before);
    EXPECT_EQ(query.payload, Wire().i32(ProtocolQueryLevelData::kCode).i32(1).bytes());

    // A popup hides the pictures; they come back as they were, the locked one still hidden.
    map->onPopupShown();
    EXPECT_FALSE(open->isVisible());
    // The popup hides whole sprites and closing it shows them again. The locked campaign stays
    // unseen because its parts are hidden one by one, which the sprite's own visibility does not
    // touch.
    map->onAllPopupsClosed();
    EXPECT_TRUE(open->isVisible());
    EXPECT_FALSE(locked->getPicture()->isVisible());
}

TEST_F(CampaignScreensTest, TheMapOpensOnTheCurrentCampaignWithinTheLandscape)
{
    struct Case
    {
        // With a view of 400, half is 200: a campaign at 199 opens at 0, one at 200 opens at 200.
        // On a land of 1200 the furthest offset is 1200 - 400 = 800, so 801 and 1190 both give
        // 800. A land of 300 would give 300 - 400 = -100, which is held at 0.
        float campaignX, view, land, offset;
    };
    // The campaign's centre at the view's left edge; within half a view of the left end the map
    // opens at that end, and where the view would run past the right end, at the right end. A
    // landscape narrower than the view opens at its left edge.
    for (const Case& c : {Case{100, 400, 1200, 0}, Case{199, 400, 1200, 0}, Case{200, 400, 1200, 200},
                          Case{300, 400, 1200, 300}, Case{800, 400, 1200, 800}, Case{801, 400, 1200, 800},
                          Case{900, 400, 1200, 800}, Case{1190, 400, 1200, 800}, Case{100, 400, 300, 0},
                          Case{250, 400, 300, 0}})
        EXPECT_FLOAT_EQ(CampaignBackgroundLayer::openingOffset(c.campaignX, c.view, c.land), c.offset) << c.campaignX;

    // Only sideways, and no bounce past the ends.
    setCampaigns({{1, 0, true}, {2, 0, true}});
    CampaignMainLayer* map = enterMap();
    ASSERT_NE(map, nullptr);
    MIScrollView* view = map->getBackgroundLayer()->getScrollView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getDirection(), kCCScrollViewDirectionHorizontal);
    const float land = map->getBackgroundLayer()->getContainer()->getContentSize().width;
    // Both campaigns are unlocked, so the current one is the second, which stands at 0.7 of the
    // land's width.
    const float expected = CampaignBackgroundLayer::openingOffset(0.7f * land, view->getViewSize().width, land);
    // Scrolling right moves the container left, so its offset is the negative of the opening
    // offset.
    EXPECT_FLOAT_EQ(view->getContentOffset().x, -expected);
}

// The served list may unlock no campaign, or end its unlocked ones with a campaign that
// "campaigns.xml" lacks (the server's data ahead of the client's): the map then opens at its left
// end, and the campaigns the data has show as their entries say.
TEST_F(CampaignScreensTest, WithoutAKnownCurrentCampaignTheMapOpensAtItsLeftEnd)
{
    // The first list unlocks nothing. The second begins and ends with unlocked ids that the
    // campaign data lacks, so its last unlocked entry leads to no place on the map.
    const std::vector<std::tuple<int32_t, int32_t, bool>> lists[] = {
        {{1, 0, false}, {2, 0, false}},
        {{987653, 0, true}, {1, 4, true}, {2, 0, true}, {987654, 0, true}},
    };
    for (const auto& campaigns : lists) {
        SCOPED_TRACE(campaigns.size());
        setCampaigns(campaigns);
        CampaignMainLayer* map = enterMap();
        ASSERT_NE(map, nullptr);
        MIScrollView* view = map->getBackgroundLayer()->getScrollView();
        ASSERT_NE(view, nullptr);
        EXPECT_FLOAT_EQ(view->getContentOffset().x, 0);
        // Tells the two lists apart by length: the four entries of the second unlock both known
        // campaigns, the two of the first unlock neither.
        const bool unlocked = campaigns.size() > 2;
        for (CampaignSprite* sprite : spritesOf(map)) {
            ASSERT_NE(sprite->getPicture(), nullptr);
            EXPECT_EQ(sprite->getPicture()->isVisible(), unlocked);
        }
    }
}

// A new player's map opens on his first campaign: its picture, star count and arrow all in view.
// Placed where the opening rule puts the current campaign's centre at the view's left edge, it
// showed its right half and "1/9" cut.
TEST_F(CampaignScreensTest, TheFirstCampaignOpensWholeInTheView)
{
    setCampaigns({{1, 1, true}, {2, 0, false}});
    CampaignMainLayer* map = enterMap();
    ASSERT_NE(map, nullptr);
    CampaignSprite* first = spritesOf(map).front();
    // Only the left and right edges are compared below, as the map scrolls sideways.
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    for (CCNode* part : {static_cast<CCNode*>(first->getPicture()), static_cast<CCNode*>(first->getStarLabel()),
                         static_cast<CCNode*>(first->getArrow())}) {
        ASSERT_NE(part, nullptr);
        ASSERT_TRUE(part->isVisible());
        const CCSize size = part->getContentSize();
        const CCRect box =
            CCRectApplyAffineTransform(CCRect(0, 0, size.width, size.height), part->nodeToWorldTransform());
        // The box is the part's own rectangle carried through its transform to the world, so
        // scaling and the scroll offset are included.
        EXPECT_GE(box.getMinX(), 0.0f) << box.getMinX();
        EXPECT_LE(box.getMaxX(), window.width) << box.getMaxX();
    }
    writeScreenSnapshot("campaign-map-first");
}

// A new player's first look at the campaign map: its tip points at the campaign he may play.
TEST_F(CampaignScreensTest, TheFirstLookAtTheMapPointsAtTheOpenCampaign)
{
    // SetUp left out the tips of both the city and the campaign map. This table leaves out the
    // city's alone, which brings back the map's tip, and it must be loaded before the map is
    // entered.
    data->bundle.download("feature_unlock.xml", SampleGameData::unlockTableWithoutTipsOn(ScreenTag::kCity));
    ASSERT_EQ(FeatureUnlockCache::sharedFeatureUnlockCache()->load(), 1);
    setCampaigns({{1, 0, true}, {2, 0, false}});
    CampaignMainLayer* map = enterMap();
    ASSERT_NE(map, nullptr);
    auto* tips = dynamic_cast<FeatureTipLayer*>(map->getChildByTag(FeatureTipLayer::kTag));
    ASSERT_NE(tips, nullptr);
    ASSERT_NE(tips->getGlow(), nullptr);
    ASSERT_TRUE(tips->getGlow()->isVisible());
    // The glow's position is relative to the tip layer, while the campaign's box below is in world
    // coordinates; both have to be in the same space to compare.
    const CCPoint target = tips->convertToWorldSpace(tips->getGlow()->getPosition());
    CampaignSprite* open = spritesOf(map).front();
    const CCSize size = open->getContentSize();
    const CCRect box = CCRectApplyAffineTransform(CCRect(0, 0, size.width, size.height), open->nodeToWorldTransform());
    EXPECT_TRUE(box.containsPoint(target)) << target.x << ", " << target.y;
}

TEST_F(CampaignScreensTest, EnteringWithACampaignOpensItsDetailOnceTheLevelsArrive)
{
    setCampaigns({{1, 4, true}, {2, 0, false}});
    const size_t before = server.frames().size();
    Campaign* campaign = CampaignCache::sharedCampaignCache()->getCampaign(1);
    // No touch is needed here: the campaign handed over makes the map send the level query itself.
    ASSERT_NE(enterMap(campaign), nullptr);
    const LoopbackServer::Frame query = frameAfter(before);
    EXPECT_EQ(query.payload, Wire().i32(ProtocolQueryLevelData::kCode).i32(1).bytes());
    // The detail depends on the level rows, so it must not appear while the reply is outstanding.
    EXPECT_EQ(openDetail(), nullptr);
    answer(query, levelsReply(30, -1, {{2, 3, true}, {0, 1, true}, {0, 0, false}}));
    settle();
    CampaignDetailPopupLayer* detail = openDetail();
    ASSERT_NE(detail, nullptr);
    // The last unlocked level is selected.
    EXPECT_EQ(detail->getSelectedLevel(), campaignData(1)->getLevels()->objectAtIndex(1));
    EXPECT_EQ(detail->getLevelSprites()->count(), 3u);
    // A level button's stars are a row of three under it, lit as earned; its picture, made anew
    // at each refresh, is added last at the others' z-order, so it draws over them.
    for (unsigned int i = 0; i < 2; ++i) {
        // The loop stops before the third button, whose level is locked; the first two expect the
        // 3 and 1 stars of their rows.
        auto* button = static_cast<LevelSprite*>(detail->getLevelSprites()->objectAtIndex(i));
        ASSERT_NE(button->getStarRow(), nullptr);
        EXPECT_EQ(button->getStarRow()->getStarCount(), 3);
        EXPECT_EQ(button->getStarRow()->getLitCount(), i == 0 ? 3 : 1);
        // Refreshing remakes the picture, so the checks below look at the new one and not at the
        // one from opening.
        detail->updateByData();
        EXPECT_EQ(button->getPicture()->getZOrder(), 0);
        EXPECT_EQ(button->getChildren()->lastObject(), button->getPicture());
    }
    untilLookedOver();
    writeScreenSnapshot("campaign-detail");
    // The fight's way back: a level of the campaign opens the same.
    EXPECT_NE(CampaignCache::sharedCampaignCache()->findLevel(101)->getCampaign(), nullptr);
}

// The detail refuses by itself what it can judge from its data: a locked level, one with its
// clears used up, or an auto-run without three stars. Those cases give a toast and leave the frame
// count alone. Two stars are enough to start a march but not for an auto-run, which is why a case
// has a text for each button.
TEST_F(CampaignScreensTest, StartAndAutoRunAreRefusedWithTheirTextAndNoRequest)
{
    setEnergy(30);
    setBuildingLevel(0, 1);
    struct Case
    {
        LevelRow level;
        const char* start;    // null: the march preparation opens
        const char* autoRun;  // null: the request is sent
    };
    const Case cases[] = {
        {{0, 0, false}, "complete_prev_level_first", "complete_prev_level_first"},
        {{10, 3, true}, "challenge_reach_max", "challenge_reach_max"},
        {{0, 2, true}, nullptr, "three_star_clear_first"},
        {{3, 3, true}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        CampaignDetailPopupLayer* detail = detailOf(levelsReply(30, -1, {c.level, {0, 0, false}, {0, 0, false}}));
        ASSERT_NE(detail, nullptr);
        LevelData* first = static_cast<LevelData*>(campaignData(1)->getLevels()->objectAtIndex(0));
        ASSERT_EQ(detail->getSelectedLevel(), first) << "the first level when none is unlocked too";
        std::vector<std::string> opened;
        // Replaces the march preparation by a recorder that notes its arguments and opens nothing.
        // It refers to a local of this round, so the registry is restored at the end of the round,
        // before that local goes.
        ScreenSeams::setPopup(ScreenNames::kAttackPreparePopupLayer, [&opened](int32_t kind, CCObject* object) -> MIPopupLayer* {
            opened.push_back(std::to_string(kind) + (dynamic_cast<LevelData*>(object) != nullptr ? " level" : " none"));
            return nullptr;
        });
        const size_t before = server.frames().size();
        tapOn(detail->getStartButton());
        // A start that is let through shows no toast, hence the empty text; the recorder must then
        // have been called once, with kind 0 and a level.
        EXPECT_EQ(toastText(), c.start != nullptr ? getString(c.start) : "") << c.level.clears << "/" << c.level.stars;
        EXPECT_EQ(opened, c.start != nullptr ? std::vector<std::string>{} : std::vector<std::string>{"0 level"});
        // Without the wait, a refusal of the start button could still be showing and be read as
        // the answer to the auto-run button.
        stepUntil([&] { return toastFaded(); });
        tapOn(detail->getAutoRunButton());
        if (c.autoRun != nullptr) {
            EXPECT_EQ(toastText(), getString(c.autoRun));
            // Leaves time for a request sent by mistake to arrive before the count is compared.
            for (int i = 0; i < 10; ++i) tick();
            EXPECT_EQ(server.frames().size(), before) << c.autoRun;
        } else {
            const LoopbackServer::Frame run = frameAfter(before);
            EXPECT_EQ(run.payload, Wire().i32(ProtocolLevelAutoRun::kCode).i32(101).bytes());
            // One auto-run item left, 4 clears, 25 energy, 40 experience, no notices or loot.
            answer(run, Wire().i32(3800).i32(0).i32(4).i32(800006).i32(25).i64(0).i64(40).i32(0).i32(0).i32(1).i64(0).i32(0));
            // Keeps the case and the reply in step: the reply reports 4 clears, which has to be
            // one more than the row's 3.
            EXPECT_EQ(c.level.clears + 1, 4);
            settle();
            bool victory = false;
            CCArray* children = MIMainLayer::getCurrentMainLayer()->getChildren();
            for (unsigned int i = 0; children != nullptr && i < children->count(); ++i)
                victory = victory || dynamic_cast<LevelCombatResultWinPopupLayer*>(children->objectAtIndex(i)) != nullptr;
            EXPECT_TRUE(victory) << "the server's run shows its victory";
        }
        stepUntil([&] { return toastFaded(); });
        // Drops the recorder before the strings it writes to go out of scope.
        registerWatchedGameScreens();
    }
}

// The auto-run reply can bring a victory and a level-up at once. The level-up has to be opened
// with the victory as its parent; given the detail or the screen instead, it would belong to the
// wrong popup.
TEST_F(CampaignScreensTest, ALevelUpFromAnAutoRunComesOverTheVictoryItCameWith)
{
    setEnergy(30);
    Hero* hero = Hero::create();
    // The level before the run. The reply reports level 3, and the difference is what calls for
    // the level-up popup.
    hero->setLevel(2);
    Player::sharedPlayer()->setHero(hero);
    hero->release();
    CampaignDetailPopupLayer* detail = detailOf(levelsReply(30, -1, {{3, 3, true}, {0, 0, false}, {0, 0, false}}));
    ASSERT_NE(detail, nullptr);
    std::vector<MIPopupLayer*> over;
    // Records the parent and opens nothing. The list is a local of this test, so the registry is
    // restored at the end.
    ScreenSeams::setLevelupPopup(
        [&over](int32_t, int32_t, int32_t, int32_t, MIPopupLayer* parent) { over.push_back(parent); });
    const size_t before = server.frames().size();
    tapOn(detail->getAutoRunButton());
    // The run took the hero from level 2 to 3.
    answer(frameAfter(before),
           Wire().i32(3800).i32(0).i32(4).i32(800006).i32(25).i64(0).i64(40).i32(0).i32(0).i32(3).i64(0).i32(1));
    settle();
    LevelCombatResultWinPopupLayer* victory = nullptr;
    CCArray* children = MIMainLayer::getCurrentMainLayer()->getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i)
        if (auto* popup = dynamic_cast<LevelCombatResultWinPopupLayer*>(children->objectAtIndex(i))) victory = popup;
    ASSERT_NE(victory, nullptr);
    // Exactly one call: a second would mean that the level-up was announced twice.
    ASSERT_EQ(over.size(), 1u);
    EXPECT_EQ(over[0], victory) << "the level-up is the victory's child, not the detail's or the screen's";
    registerWatchedGameScreens();
}

TEST_F(CampaignScreensTest, AStrongholdBelowTheLevelsNeedIsToldWithTheLevel)
{
    setBuildingLevel(0, 1);
    // The third level is unlocked and has no clears yet, so the stronghold, set to level 1, is the
    // remaining reason to refuse the start.
    CampaignDetailPopupLayer* detail = detailOf(levelsReply(30, -1, {{0, 3, true}, {0, 3, true}, {0, 0, true}}));
    ASSERT_NE(detail, nullptr);
    // Level 103 needs a stronghold of level 3.
    detail->handleMessageResult(LevelSprite::kButton, CampaignDetailPopupLayer::kLevelTouched,
                                campaignData(1)->getLevels()->objectAtIndex(2));
    tapOn(detail->getStartButton());
    EXPECT_EQ(toastText(), safeFormat(getString("no_enough_stronghold_level"), 3));
}

TEST_F(CampaignScreensTest, EachFailedReplyIsToldAndAChestIsClaimedOnlyWhenEarned)
{
    setEnergy(30);
    // Tier 2 in the reply, with 4 stars from the campaign's entry.
    CampaignDetailPopupLayer* detail = detailOf(levelsReply(30, 2, {{0, 3, true}, {0, 0, false}, {0, 0, false}}));
    ASSERT_NE(detail, nullptr);
    // Tier 2: all claimed; the shine stays hidden and no request goes.
    EXPECT_FALSE(detail->getShine()->isVisible());
    EXPECT_EQ(text(detail->getStarLabel()), "4/9");
    size_t before = server.frames().size();
    tapOn(detail->getChestButton());
    EXPECT_EQ(toastText(), getString("all_campaign_reward_claimed"));
    stepUntil([&] { return toastFaded(); });
    // Not yet earned, then earned.
    campaignData(1)->setChestTier(0);
    // Setting the tier on the data does not redraw the popup, so a refresh is asked for. At tier 0
    // the next chest needs more than the 4 stars held, and the tap ends in a toast.
    detail->updateByData();
    tapOn(detail->getChestButton());
    EXPECT_EQ(toastText(), getString("collect_more_star_first"));
    stepUntil([&] { return toastFaded(); });
    // The same count as before the first tap: neither of the two refusals sent a request.
    EXPECT_EQ(server.frames().size(), before);
    // Back to no chest claimed. Four stars are enough for the first one, so the shine appears and
    // the tap sends the claim.
    campaignData(1)->setChestTier(-1);
    detail->updateByData();
    EXPECT_TRUE(detail->getShine()->isVisible());
    tapOn(detail->getChestButton());
    const LoopbackServer::Frame claim = frameAfter(before);
    EXPECT_EQ(claim.payload, Wire().i32(ProtocolClaimCampaignReward::kCode).i32(1).bytes());
    answer(claim, Wire().i32(0).i32(0).i32(0));
    EXPECT_TRUE(logged("reward popup 0"));
    // The successful claim moves the tier from -1 to 0 on the client without a new level query.
    EXPECT_EQ(campaignData(1)->getChestTier(), 0);
    stepUntil([&] { return toastFaded(); });

    // Failed replies: the toast or the prompt of what is missing. Enough stars for the next chest.
    campaignData(1)->setStars(9);
    struct Case
    {
        int32_t code;
        int32_t error;
        // What follows the error code in the reply; empty where the refusal has no body.
        Wire fields;
        const char* toast;
    };
    const Wire hero = Wire().i32(1).i64(0).i32(0);
    // The mismatch refusal brings the energy, the item count and the hero's fields along, while
    // the other two have no body. The claim stands last because its refusal changes the chest
    // tier, which is checked after the loop.
    const Case cases[] = {
        {ProtocolLevelAutoRun::kCode, ErrorCode::kRefused, Wire(), "three_star_clear_first"},
        {ProtocolLevelAutoRun::kCode, ErrorCode::kMismatch,
         Wire().i32(800006).i32(30).i64(0).i32(3800).i32(0).add(hero), "challenge_reach_max"},
        {ProtocolClaimCampaignReward::kCode, ErrorCode::kAlreadyDone, Wire(), "all_campaign_reward_claimed"},
    };
    for (const Case& c : cases) {
        before = server.frames().size();
        // The handlers are called directly, as it is the reply and not the touch that is examined
        // here.
        if (c.code == ProtocolLevelAutoRun::kCode)
            detail->onAutoRunClicked(nullptr);
        else
            detail->onChestClicked(nullptr);
        fail(frameAfter(before), c.error, c.fields);
        EXPECT_EQ(toastText(), getString(c.toast)) << c.error;
        stepUntil([&] { return toastFaded(); });
    }
    // A server that says the chests are taken is believed: the tier jumps from 0 to 2 and the
    // shine goes, although nine stars would have earned the next chest.
    EXPECT_EQ(campaignData(1)->getChestTier(), 2);
    EXPECT_FALSE(detail->getShine()->isVisible());

    // A reset: the level's clears come back.
    LevelData* level = detail->getSelectedLevel();
    // Ten clears use up the level's allowance, which is when the reset button shows.
    level->setChallengeCount(10);
    detail->updateByData();
    EXPECT_TRUE(detail->getResetPlus()->isVisible());
    before = server.frames().size();
    tapOn(detail->getResetPlus());
    const LoopbackServer::Frame reset = frameAfter(before);
    EXPECT_EQ(reset.payload, Wire().i32(ProtocolLevelDataReset::kCode).i32(101).bytes());
    answer(reset);
    // The reply has no body, so the client sets the clears to 0 itself.
    EXPECT_EQ(level->getChallengeCount(), 0);
    EXPECT_EQ(toastText(), getString("reset_success"));
    EXPECT_FALSE(detail->getResetPlus()->isVisible());
}

// Looks at how the detail presents its data: rewards, energy, cost, item count and remaining
// challenges. Selecting a level is done by handing the popup the message that a level button would
// send, which spares the test finding the button.
TEST_F(CampaignScreensTest, RewardsShowUpToTwoAndTheCountsAsSent)
{
    // The energy is full, and the reply below repeats the 50 because it overwrites the value set
    // here.
    setEnergy(50);
    setItems(3800, 2);
    CampaignDetailPopupLayer* detail = detailOf(levelsReply(50, -1, {{0, 3, true}, {0, 0, true}, {0, 0, true}}));
    ASSERT_NE(detail, nullptr);
    LevelData* levels[3];
    for (int i = 0; i < 3; ++i) levels[i] = static_cast<LevelData*>(campaignData(1)->getLevels()->objectAtIndex(i));
    // Level 101 yields four things: the mystery face; 103 two: both icons.
    detail->handleMessageResult(LevelSprite::kButton, CampaignDetailPopupLayer::kLevelTouched, levels[0]);
    EXPECT_TRUE(detail->getMysteryFace()->isVisible());
    detail->handleMessageResult(LevelSprite::kButton, CampaignDetailPopupLayer::kLevelTouched, levels[2]);
    EXPECT_FALSE(detail->getMysteryFace()->isVisible());
    // Full energy hides its plus button.
    EXPECT_FALSE(detail->getEnergyPlus()->isVisible());
    EXPECT_EQ(text(detail->getEnergyLabel()), std::string(getString("energy")) + ":50/50");
    EXPECT_EQ(text(detail->getCostLabel()), std::string(getString("cost")) + ":8");
    EXPECT_NE(text(detail->getItemLabel()).find(":2"), std::string::npos);
    // However long the count, the item's text keeps its font: nothing shrinks it.
    const float itemFont = 0.0352f * detail->getContentSize().height * g_globalFontScale;
    EXPECT_FLOAT_EQ(detail->getItemLabel()->getFontSize(), itemFont);
    // Ten digits, close to the largest 32-bit number, as the longest text the count is likely to
    // need.
    setItems(3800, 2000000000);
    detail->updateByData();
    EXPECT_NE(text(detail->getItemLabel()).find(":2000000000"), std::string::npos);
    EXPECT_FLOAT_EQ(detail->getItemLabel()->getFontSize(), itemFont);
    // The row is measured below with an ordinary count, not with the ten digits.
    setItems(3800, 2);
    detail->updateByData();
    // The item's row, centred on the auto-run button, keeps inside its frame: its text is long.
    const float frameHalf = 0.83f * 0.3f * BrennmarPopupLayer::getAspectScale() * detail->getContentSize().width / 2;
    // The row is centred on this button, so its frame reaches equally far to both sides. The plus
    // button is the row's right end and the label its left end, which makes two comparisons
    // enough.
    const float centre = detail->getAutoRunButton()->getPositionX();
    EXPECT_LE(detail->getItemPlus()->boundingBox().getMaxX(), centre + frameHalf);
    EXPECT_GE(detail->getItemLabel()->boundingBox().getMinX(), centre - frameHalf);

    // The counts show as the server sent them, odd ones too.
    setEnergy(-5);
    setItems(3800, -1);
    // A negative number of used challenges, to show that the remainder is worked out without being
    // held to the maximum.
    levels[2]->setChallengeCount(-3);
    detail->updateByData();
    EXPECT_EQ(text(detail->getEnergyLabel()), std::string(getString("energy")) + ":-5/50");
    EXPECT_TRUE(detail->getEnergyPlus()->isVisible());
    EXPECT_NE(text(detail->getItemLabel()).find(":-1"), std::string::npos);
    const int32_t most = levels[2]->getLevel()->getClearTimesMax();
    // The label shows the maximum less the used ones: for -3 used that is the maximum plus 3, so a
    // maximum of 10 would read 13/10.
    EXPECT_EQ(text(detail->getChallengeLabel()), safeFormat("%s:%d/%d", getString("challenge"), most + 3, most));
    EXPECT_FALSE(detail->getResetPlus()->isVisible());
    // A level of another campaign is not selected here.
    LevelData* stranger = LevelData::create(nullptr);
    detail->handleMessageResult(LevelSprite::kButton, CampaignDetailPopupLayer::kLevelTouched, stranger);
    stranger->release();
    // The message about a level outside this campaign leaves the selection as it was. The outside
    // level is released before this check, so keeping a pointer to it would be an error.
    EXPECT_EQ(detail->getSelectedLevel(), levels[2]);
}

// The update server's items.xml may come without the auto-run item: the detail still opens, its
// row shows the count without a name, and the plus button still offers the item's shop.
TEST_F(CampaignScreensTest, AnAutoRunItemTheServedItemsLackShowsItsCountWithoutAName)
{
    std::string items = SampleBundle::sampleFile("items.xml");
    const size_t at = items.find("<item id=\"3800\"");
    ASSERT_NE(at, std::string::npos);
    // Cuts from the start of the tag to the end of its closing mark. The 2 is the length of that
    // mark, so the element has to be self-closing.
    items.erase(at, items.find("/>", at) + 2 - at);
    data->bundle.download("items.xml", items);
    // The cache still holds the items loaded earlier, so it is emptied before it reads the
    // shortened file.
    ItemCache::sharedItemCache()->unload();
    ASSERT_EQ(ItemCache::sharedItemCache()->load(), 1);
    // Confirms the premise: if the item were still there, the checks below would say nothing about
    // its absence.
    ASSERT_EQ(ItemCache::sharedItemCache()->getItem(CampaignDetailPopupLayer::kAutoRunItem), nullptr);
    setEnergy(50);
    CampaignDetailPopupLayer* detail = detailOf(levelsReply(50, -1, {{0, 3, true}, {0, 0, true}, {0, 0, true}}));
    ASSERT_NE(detail, nullptr);
    // No name stands before the colon, and the count is 0 because the player was given none.
    EXPECT_EQ(text(detail->getItemLabel()), ":0");
    EXPECT_TRUE(detail->getItemPlus()->isVisible());
}

// The plus buttons open the energy and the auto-run item's shop groups; the update server's
// shop.xml may come without them, and then they open nothing.
TEST_F(CampaignScreensTest, ThePlusButtonsOpenTheirShopGroupsOnlyWhenTheServedShopHasThem)
{
    // Finds an open purchase popup and passes over any that is closing, which would otherwise
    // count as opened by the latest tap.
    const auto purchase = []() -> PurchasePopupLayer* {
        CCArray* children = MIMainLayer::getCurrentMainLayer()->getChildren();
        PurchasePopupLayer* found = nullptr;
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i)
            if (auto* popup = dynamic_cast<PurchasePopupLayer*>(children->objectAtIndex(i)); popup != nullptr &&
                                                                                     !popup->isClosing())
                found = popup;
        return found;
    };
    for (bool served : {false, true}) {
        for (bool energy : {true, false}) {
            SCOPED_TRACE(std::string(served ? "served shop, " : "shop without the groups, ") +
                         (energy ? "energy" : "auto-run item"));
            data->bundle.download("shop.xml", served ? SampleBundle::sampleFile("shop.xml") : "<shop></shop>");
            Shop::sharedShop()->unload();
            // A shop without groups is still a valid file, so loading succeeds in both rounds.
            ASSERT_EQ(Shop::sharedShop()->load(), 1);
            const int32_t group = energy ? CampaignDetailPopupLayer::kEnergyShopGroup
                                         : CampaignDetailPopupLayer::kAutoRunShopGroup;
            ASSERT_EQ(Shop::sharedShop()->getShopGroup(group) != nullptr, served);
            // Below the full 50, because the energy's plus button is hidden at full energy and
            // could not be tapped.
            setEnergy(10);
            CampaignDetailPopupLayer* detail = detailOf(levelsReply(10, -1, {{0, 3, true}, {0, 0, true}, {0, 0, true}}));
            ASSERT_NE(detail, nullptr);
            const size_t before = server.frames().size();
            tapOn(energy ? detail->getEnergyPlus() : detail->getItemPlus());
            settle();
            PurchasePopupLayer* shop = purchase();
            // The popup must be there exactly when the group is: a missing shop and an unexpected
            // one both fail here.
            ASSERT_EQ(shop != nullptr, served);
            if (shop != nullptr) {
                EXPECT_EQ(shop->getCurrentGroup(), Shop::sharedShop()->getShopGroup(group));
                // The shop asks for its offers; a refusal ends the wait.
                fail(frameAfter(before), 20004);
            } else {
                // Without the group there is no popup to ask for offers, so no request may go out
                // either.
                EXPECT_EQ(server.frames().size(), before);
            }
        }
    }
}

// The whole way round: the HUD's query opens the map, a campaign its detail, start the march
// preparation; the fight of that level reports its result and the victory leads back to the map,
// which opens the same detail again.
TEST_F(CampaignScreensTest, TheCampaignLoopGoesFromTheCityThroughAFightBackToTheDetail)
{
    setBuildingLevel(0, 1);
    setEnergy(30);
    BrennmarFunButtonGroup::create(CCRect(0.5f, 0.1f, 1.0f, 0.2f), 0, screen);
    size_t before = server.frames().size();
    // The reply that follows has the layout setCampaigns writes: two campaigns, the first unlocked
    // with 4 stars, the second locked.
    ScreenActions::send(new ProtocolQueryCampaignData());
    answer(frameAfter(before), Wire().i32(2).i32(1).i32(4).i32(1).i32(2).i32(0).i32(0));
    settle();
    auto* map = dynamic_cast<CampaignMainLayer*>(MIMainLayer::getCurrentMainLayer());
    ASSERT_NE(map, nullptr) << "the city's campaign button leads to the map";

    before = server.frames().size();
    tapOn(spritesOf(map).front()->getTouchItem());
    answer(frameAfter(before), levelsReply(30, -1, {{0, 1, true}, {0, 0, false}, {0, 0, false}}));
    settle();
    CampaignDetailPopupLayer* detail = openDetail();
    ASSERT_NE(detail, nullptr);
    tapOn(detail->getStartButton());
    settle();
    bool preparing = false;
    CCArray* children = map->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* popup = dynamic_cast<MIPopupLayer*>(children->objectAtIndex(i));
        // Any visible popup on the map other than the detail counts, so the check does not depend
        // on the class of the march preparation.
        preparing = preparing || (popup != nullptr && popup != detail && popup->isVisible());
    }
    EXPECT_TRUE(preparing) << "the march preparation opens over the hidden detail";
    EXPECT_FALSE(detail->isVisible());

    // The level's fight as the march's reply installs it: one floor, one enemy.
    Level* level = CampaignCache::sharedCampaignCache()->findLevel(101);
    LevelCombatData* fight = LevelCombatData::create(level, 0);
    // The target is the level's campaign; after the victory it is campaign 1 whose detail opens
    // again.
    fight->setTarget(level->getCampaign());
    LevelCombatData::setSharedLevelCombatData(fight);
    // The shared slot keeps the fight alive after this release, so the pointer can still be used
    // to read the record.
    fight->release();
    // The record is a plain run of numbers without names, so order and width must match what
    // readFromBuffer takes; a field left out would shift all that follow.
    Wire record;
    for (int32_t i = 1; i <= 6; ++i) record.i32(i);
    record.i32(500).i64(1000).i64(0).i32(5).i32(0).i32(0).i32(1);
    record.i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(1).i32(1).i32(0).i64(10).i32(0).i32(1).i64(25);
    MISocketBuffer* buffer = record.buffer();
    ASSERT_TRUE(fight->readFromBuffer(buffer));
    buffer->release();
    // The combat screen is entered after the fight has been installed and read, since it plays the
    // shared one. This replaces the map, so the map and detail pointers from above are not used
    // again until they are looked up anew.
    ASSERT_TRUE(ScreenSeams::replaceMainLayer(ScreenNames::kLevelCombatMainLayer));
    settle();
    auto* scene = dynamic_cast<LevelCombatMainLayer*>(MIMainLayer::getCurrentMainLayer());
    ASSERT_NE(scene, nullptr);

    // The exit's report, the victory, and continue.
    before = server.frames().size();
    scene->reportResult();
    const LoopbackServer::Frame report = frameAfter(before);
    EXPECT_EQ(report.code, ProtocolLevelAttackResult::kCode);
    answer(report, Wire().i64(30).i32(0).i32(1).i64(0).i32(0));
    settle();
    LevelCombatResultWinPopupLayer* victory = nullptr;
    children = scene->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i)
        if (auto* popup = dynamic_cast<LevelCombatResultWinPopupLayer*>(children->objectAtIndex(i))) victory = popup;
    ASSERT_NE(victory, nullptr);
    before = server.frames().size();
    // Continue does not open the map directly: it asks for the campaigns first, and the reply
    // leads there. That reply gives campaign 1 five stars in place of four.
    victory->onContinueClicked(nullptr);
    const LoopbackServer::Frame campaigns = frameAfter(before);
    EXPECT_EQ(campaigns.code, ProtocolQueryCampaignData::kCode);
    answer(campaigns, Wire().i32(2).i32(1).i32(5).i32(1).i32(2).i32(0).i32(0));
    settle();
    map = dynamic_cast<CampaignMainLayer*>(MIMainLayer::getCurrentMainLayer());
    ASSERT_NE(map, nullptr) << "back on the map";
    // Two requests follow continue: the campaign query is the first after the count, so the level
    // query is looked for one further on. It is sent without a touch, because the map is entered
    // with the fight's campaign.
    const LoopbackServer::Frame levels = frameAfter(before + 1);
    EXPECT_EQ(levels.payload, Wire().i32(ProtocolQueryLevelData::kCode).i32(1).bytes());
    answer(levels, levelsReply(30, -1, {{1, 2, true}, {0, 0, true}, {0, 0, false}}));
    settle();
    ASSERT_NE(openDetail(), nullptr) << "with the fight's campaign open";
    EXPECT_EQ(openDetail()->getCampaignData(), campaignData(1));
}

TEST_F(CampaignScreensTest, ACampaignPictureOfNoKnownHeightLeavesItsTitleStripEmpty)
{
    // A picture that neither the bundle nor the theme holds: no height to divide by.
    TiXmlDocument document;
    document.Parse(R"(<campaign id="9" name_res_id="campaign_dark_forest" pos_x="0.5" pos_y="0.5"
                      image="campaign_never_drawn.png" level_image_index="0"/>)");
    // Owned here and released below, unlike the known campaign, which belongs to the cache.
    auto* unknown = new Campaign();
    ASSERT_TRUE(unknown->initWithXml(document.RootElement()));
    EXPECT_FLOAT_EQ(CampaignSprite::titleHeight(unknown), 0);
    unknown->release();
    // A null campaign gets the same answer as a picture of unknown height, so a caller can use the
    // result without checking first.
    EXPECT_FLOAT_EQ(CampaignSprite::titleHeight(nullptr), 0);
    // A known one, once loaded as the campaign screen loads it.
    Campaign* known = CampaignCache::sharedCampaignCache()->getCampaign(1);
    // The height comes from the loaded texture, so the picture has to be in the texture cache
    // before it is asked for.
    ASSERT_NE(CCTextureCache::sharedTextureCache()->addImage(known->getImage()->getCString()), nullptr);
    EXPECT_GT(CampaignSprite::titleHeight(known), 0);
}

}  // namespace
