/*
 * Puts the city screen on stage with sample data, a shared player and a loopback server, and
 * checks what it draws, opens, sends and saves. A test sets levels, orders, accounts or random
 * draws first and then enters the city, because the soldiers, the prompts and the enter action are
 * settled on entry; later changes need updateByData or updateBySecond. Results are read from the
 * building sprites, from pixels, from the popups recorded in opened, from services.calls and from
 * the server's frames. SetUp installs process-wide hooks that point into the fixture, and TearDown
 * takes them out again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/Patience.h"
#include "data/city/Building.h"
#include "data/city/BuildingCache.h"
#include "data/city/BuildingData.h"
#include "data/city/ResearchCache.h"
#include "data/city/ResearchData.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopCache.h"
#include "data/city/Wonder.h"
#include "data/features/FeatureUnlockCache.h"
#include "data/quests/DailyRewardCache.h"
#include "framework/BrennmarMI.h"
#include "framework/MI.h"
#include "framework/MIRandom.h"
#include "framework/MIResource.h"
#include "framework/MIUtils.h"
#include "framework/PlatformBridge.h"
#include "framework/PlatformParamCache.h"
#include "framework/PlatformServices.h"
#include "framework/Profile.h"
#include "framework/effects/GfxEffectFadeParam.h"
#include "framework/effects/GfxEffectRotateParam.h"
#include "framework/effects/GfxEffectShiftParam.h"
#include "framework/effects/GfxEffectStarShineParam.h"
#include "framework/net/MIMainLayer.h"
#include "framework/net/MISocketBuffer.h"
#include "framework/ui/BrennmarPopupLayer.h"
#include "framework/ui/MILabelAtlas.h"
#include "framework/ui/MIScrollView.h"
#include "framework/ui/MILoadingLayer.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIMessageLayer.h"
#include "framework/ui/ToastSprite.h"
#include "game/data/SampleGameData.h"
#include "game/protocol/ProtocolTestSupport.h"
#include "game/screens/ScreenTest.h"
#include "game/screens/city/PlayerBuildings.h"
#include "screens/common/HudLayer.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"
#include "model/orders/PendingOrder.h"
#include "model/Player.h"
#include "protocol/city/ProtocolBuildingQueryStronghold.h"
#include "protocol/city/ProtocolBuildingQueryWonder.h"
#include "protocol/city/ProtocolPrisonerQuery.h"
#include "scene/CCSpriteFrameCache.h"
#include "screens/GameScreens.h"
#include "screens/city/hud/BuildNameSprite.h"
#include "screens/city/hud/BuildingSprite.h"
#include "screens/city/hud/MyCityBackgroundContainer.h"
#include "screens/city/hud/MyCityBackgroundLayer.h"
#include "screens/city/hud/MyCityForegroundLayer.h"
#include "screens/city/hud/MyCityMainLayer.h"
#include "screens/common/ScreenTags.h"
#include "screens/main/BrennmarFunButtonGroupTableView.h"
#include "screens/city/orders/OpenBuildingPopup.h"
#include "screens/main/ScreenSeams.h"
#include "screens/other/FeatureTipLayer.h"
#include "support/PlayerHero.h"
#include "support/RecordingPlatformServices.h"
#include "support/ScreenSnapshot.h"

namespace {

using RecordingServices = RecordingPlatformServices;

// Puts the profile's login type back at the end of the scope.
class LoginTypeRestorer
{
public:
    // The profile is one object for the whole process, so a login type left behind would change
    // later tests. A destructor also runs when an assertion leaves the test early.
    LoginTypeRestorer() : m_loginType(Profile::sharedProfile()->getLoginType()) {}
    ~LoginTypeRestorer() { Profile::sharedProfile()->setLoginType(m_loginType); }
    // A copy would write the saved type back a second time, at the end of its own scope.
    LoginTypeRestorer(const LoginTypeRestorer&) = delete;
    LoginTypeRestorer& operator=(const LoginTypeRestorer&) = delete;

private:
    int m_loginType;
};

// A popup of no look that appears and leaves at once.
class PlainPopup : public BrennmarPopupLayer
{
public:
    static PlainPopup* create()
    {
        auto* popup = new PlainPopup();
        // With no animation a close takes effect by the next tick, which the test of the paused
        // soldiers relies on.
        popup->setAnimationStyle(kNoAnimation);
        // The pool takes over the reference from new, so the popup lives on through the layer it
        // is added to.
        popup->autorelease();
        return popup;
    }
};

// The sample data with troops that walk, the theme's pictures of the city, a player holding the
// given building levels, and the city on stage against the loopback server.
class MyCityMainLayerTest : public ScreenChecked<ProtocolRoundTripTest>
{
protected:
    void SetUp() override
    {
        ScreenChecked::SetUp();
        // An assertion in the base SetUp leaves that function alone; without this check the rest
        // would run on a stage that did not come up.
        if (HasFatalFailure()) return;
        data = std::make_unique<SampleGameData>();
        // The city's greeting tips are a new player's: these tests look at what lies under them.
        data->leaveOutTipsOn(ScreenTag::kCity);
        // Sample data that did not load would make the tests fail in misleading places, so it
        // stops them here.
        ASSERT_FALSE(data->failed);
        loadResidentPictures();
        Player* player = Player::create();
        Player::setSharedPlayer(player);
        giveHero(player);
        player->release();
        // The source calls back into this fixture, so it has to be in place before a city is
        // entered and cleared before the fixture goes.
        MIRandom::setSource([this] { return nextRandom(); });
        registerGameScreens();
        // The platform keeps a pointer to a member of this fixture, which is why TearDown sets it
        // back to null.
        platformSetServices(&services);
    }

    void TearDown() override
    {
        unregisterGameScreens();
        // The enter action is static and waits for the next city. A test that ends before it is
        // used would otherwise pass it on to the following one.
        MyCityMainLayer::setEnterAction(-1, -1);
        MIRandom::setSource(nullptr);
        BrennmarMI::setLoadingLayerFactory(nullptr);
        platformSetServices(nullptr);
        Player::setSharedPlayer(nullptr);
        ScreenChecked::TearDown();
        // Freed after the base TearDown, the reverse of the order in SetUp, so the data is still
        // there while the stage comes down.
        data.reset();
    }

    // Hands out the queued draws in order and then the fallback without end. A test that queues a
    // new list in mid-run must also set drawn to 0, or reading goes on from the old position.
    float nextRandom()
    {
        if (drawn < randoms.size()) return randoms[drawn++];
        return fallback;
    }

    static void setLevel(int32_t id, int32_t level) { setPlayerBuildingLevel(id, level); }

    static void addBuildOrder(int32_t orderId, int32_t buildingId, int32_t level)
    {
        // The order goes through the real decoder, so the fields must keep the order it reads them
        // in.
        MISocketBuffer* buffer =
            Wire().i32(0).i32(orderId).i64(60000).i64(60000).i32(0).i32(buildingId).i32(level).buffer();
        PendingOrder* order = PendingOrder::createFromBuffer(buffer);
        buffer->release();
        ASSERT_NE(order, nullptr);
        // The list keeps the order alive after the release below. A city already on stage takes
        // notice at its next update, not here.
        Player::sharedPlayer()->getPendingOrders()->addObject(order);
        order->release();
    }

    MyCityMainLayer* enterCity()
    {
        // The switch does not happen within this call, which is why the two waits follow. A test
        // has to finish its preparation before this point.
        MI::sharedMI()->replaceMainLayer(MyCityMainLayer::create(), nullptr);
        untilScreenEntered();
        untilLookedOver();
        // Gives null when another layer is current, so the tests assert the result before they use
        // it.
        return dynamic_cast<MyCityMainLayer*>(MIMainLayer::getCurrentMainLayer());
    }

    // Enters the city through the framework's loading layer, which loads the pictures the city
    // asks for as the game does (one that cannot be read stays missing), and lets it settle.
    MyCityMainLayer* enterCityThroughTheLoadingLayer()
    {
        // The factory stays in place for the rest of the test; TearDown removes it.
        BrennmarMI::setLoadingLayerFactory([] { return new MILoadingLayer(); });
        MI::sharedMI()->replaceMainLayer(MyCityMainLayer::create(), nullptr);
        MyCityMainLayer* city = nullptr;
        // Waits at most 600 ticks, ten seconds of game time at 60 ticks a second, and stops as
        // soon as the city is current. After a timeout the result is null.
        for (int i = 0; i < 600 && city == nullptr; ++i) {
            tick();
            city = dynamic_cast<MyCityMainLayer*>(MIMainLayer::getCurrentMainLayer());
        }
        if (city != nullptr) untilLookedOver();
        return city;
    }

    static MyCityBackgroundContainer* containerOf(MyCityMainLayer* city)
    {
        return city->getBackgroundLayer()->getContainer();
    }

    // The city with a level-3 stronghold, every walker a swordsman (the first troop of the list)
    // and research 102 known at level 0.
    MyCityMainLayer* enterWithSwordsmen()
    {
        setLevel(0, 3);
        // A draw of 0.1 picks the first troop of the list. It has to be set before the entry,
        // because that is when the soldiers are made.
        fallback = 0.1f;
        auto* research = new ResearchData();
        MISocketBuffer* buffer = Wire().i32(102).i32(0).buffer();
        research->readFromBuffer(buffer);
        buffer->release();
        // The research has to be on record at level 0 before the push arrives, so that the push is
        // a rise in level.
        Player::sharedPlayer()->getResearches()->addObject(research);
        research->release();
        return enterCity();
    }

    static BuildingSprite* spriteOf(MyCityMainLayer* city, int32_t id)
    {
        // The sprites belong to the city on stage, so after entering another city a test has to
        // look them up again. A building without a sprite gives null.
        CCArray* children = containerOf(city)->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            auto* sprite = dynamic_cast<BuildingSprite*>(children->objectAtIndex(i));
            if (sprite != nullptr && sprite->getBuilding()->getId() == id) return sprite;
        }
        return nullptr;
    }

    static CCPoint centreOf(CCNode* node)
    {
        // Half the content size in the node's own space is its middle whatever its anchor, and the
        // conversion takes in the position and scale of its parents.
        return node->convertToWorldSpace(
            CCPoint(node->getContentSize().width / 2, node->getContentSize().height / 2));
    }

    // The HUD's buttons and chat bar are drawn over the prison's corner of the street: its building
    // is read and tapped with them out of the way.
    static void hideHud(MyCityMainLayer* city) { city->getForegroundLayer()->setVisible(false); }

    // Taps the centre of the node through the view (y down).
    void tapOn(CCNode* node)
    {
        const CCPoint centre = centreOf(node);
        // World coordinates run up from the bottom and the tap's run down from the top: a centre
        // 100 above the bottom is tapped at kHeight - 100.
        tap(centre.x, kHeight - centre.y);
    }

    // The pixel at a point of the node given as fractions of its size, its centre by default.
    GLPixel pixelAt(CCNode* node, float fx = 0.5f, float fy = 0.5f)
    {
        const CCPoint point = node->convertToWorldSpace(
            CCPoint(node->getContentSize().width * fx, node->getContentSize().height * fy));
        // The pixel is read with y running up, so the world point is used as it is, without the
        // turn a tap needs. The fractions are cut to whole pixels.
        return gl->readPixel(static_cast<int>(point.x), static_cast<int>(point.y));
    }

    // Whether the picture is drawn at the point of the node: the pixel there changes when it is
    // hidden.
    bool showsAt(CCNode* picture, CCNode* node, float fx = 0.5f, float fy = 0.5f)
    {
        // This reads the last frame drawn, so a test has to tick after a change before it asks.
        const GLPixel drawn = pixelAt(node, fx, fy);
        picture->setVisible(false);
        tick();
        const GLPixel bare = pixelAt(node, fx, fy);
        // Leaves the picture visible whatever it was before, and the tick draws it again for the
        // next read.
        picture->setVisible(true);
        tick();
        // Compares two frames, so a picture of exactly the colour behind it counts as not shown,
        // and something else moving over the point counts as shown.
        return drawn.r != bare.r || drawn.g != bare.g || drawn.b != bare.b;
    }
    bool showsAt(CCNode* picture, float fx = 0.5f, float fy = 0.5f) { return showsAt(picture, picture, fx, fy); }

    // The tag of the message box on the city, 0 when none.
    static int boxTag(MyCityMainLayer* city)
    {
        CCArray* children = city->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            if (auto* box = dynamic_cast<MIMessageLayer*>(children->objectAtIndex(i))) return box->getTag();
        }
        return 0;
    }

    std::string toastText()
    {
        // Tells whether a toast is up, not what it says, and looks in the running scene, since a
        // toast is not a child of the city.
        CCNode* toast = director->getRunningScene()->getChildByTag(ToastSprite::kTag);
        return toast != nullptr ? "shown" : "";
    }

    // Records every popup of another area that opens, with its value.
    void recordPopups(const std::vector<std::string>& names)
    {
        for (const std::string& name : names) {
            // The name is captured by copy because the hook outlives the loop.
            ScreenSeams::setPopup(name, [this, name](int32_t value, CCObject* object) -> MIPopupLayer* {
                opened.push_back(name + " " + std::to_string(value));
                // No reference is taken: the object may be compared or read only while its owner,
                // such as the player's order list or the protocol, is still alive.
                lastObject = object;
                // With null nothing opens, so the city stays uncovered and a test can tap the next
                // building straight away.
                return nullptr;
            });
        }
    }

    static BrennmarPopupLayer* onlyPopupOf(MyCityMainLayer* city)
    {
        CCArray* children = city->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            if (auto* popup = dynamic_cast<BrennmarPopupLayer*>(children->objectAtIndex(i))) return popup;
        }
        return nullptr;
    }

    // The sample's unlock table with the gear forge opening at the stronghold's level 5 and a tip
    // group for the pending-order list.
    void useForgeLockAndOrderTip() { addToUnlockTable(""); }

    // The unlock table the tests start from, with more entries.
    void addToUnlockTable(const std::string& entries)
    {
        // Starts from the same base table on each call, so the entries of an earlier call do not
        // pile up.
        std::string table = SampleGameData::unlockTableWithoutTipsOn(ScreenTag::kCity);
        // The new entries go in before the last closing tag, which keeps the text well formed.
        table.insert(
            table.rfind("</feature_unlock>"),
            entries +
                "  <feature_unlock_level building_id=\"0\" level=\"5\">\n"
                "    <feature_unlock image=\"feature_forge.png\" name=\"Forge\" feature=\"forge\"/>\n"
                "  </feature_unlock_level>\n"
                "  <feature_tip_group id=\"40\" layer_id=\"7400000\" requirement_type=\"first_time\" "
                "param=\"0\" "
                "sub_param=\"0\">\n"
                "    <feature_tip text=\"Orders\" pos_x=\"0.5\" pos_y=\"0.5\"/>\n"
                "  </feature_tip_group>\n");
        data->bundle.download("feature_unlock.xml", table);
        // The downloaded file takes effect when the cache loads it, so this has to come before the
        // city is entered.
        ASSERT_EQ(FeatureUnlockCache::sharedFeatureUnlockCache()->load(), 1);
    }

    // A saved account, current, with the tips already shown.
    void useAccount(const std::string& shownTips, int rated = 0)
    {
        data->bundle.download(
            "accounts.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<accounts current_acount_id=\"1\">\n"
            "  <account id=\"1\" server_id=\"1\" username=\"u\" password=\"p\" facebook_id=\"\" "
            "is_game_rated=\"" +
                std::to_string(rated) + "\" is_game_shared=\"0\" feature_shown_tips=\"" + shownTips +
                "\"/>\n</accounts>\n");
        ASSERT_EQ(AccountCache::sharedAccountCache()->load(), 1);
        // A file can load and still have no current account; the id in the head has to match the
        // one account listed.
        ASSERT_NE(AccountCache::sharedAccountCache()->getCurrentAccount(), nullptr);
    }

    void usePlatformUrls(const std::string& rate, const std::string& share)
    {
        std::string params = SampleBundle::sampleFile("platform_params.xml");
        for (const auto& [key, url] :
             {std::pair<std::string, std::string>{"rate_url", rate}, {"share_url", share}}) {
            // The sample's address ends in the part of the key before the underscore, "rate" for
            // rate_url and "share" for share_url.
            const std::string from = key + "=\"http://127.0.0.1/" + key.substr(0, key.find('_')) + "\"";
            // The search starts from the beginning after each replacement, so the new address must
            // differ from the sample's for the loop to end. It replaces repeated entries too.
            for (size_t at = params.find(from); at != std::string::npos; at = params.find(from))
                params.replace(at, from.size(), key + "=\"" + url + "\"");
        }
        data->bundle.download("platform_params.xml", params);
        ASSERT_EQ(PlatformParamCache::sharedCache()->load(), 1);
    }

    std::unique_ptr<SampleGameData> data;
    RecordingServices services;
    std::vector<float> randoms;
    size_t drawn = 0;
    float fallback = 0.5f;
    // The popups asked for, in order, as the name and the value. It collects across entries, so a
    // test clears it before it counts again.
    std::vector<std::string> opened;
    CCObject* lastObject = nullptr;
};

TEST_F(MyCityMainLayerTest, TheCityReplacesTheScreenAndDrawsEachBuildingByItsLevel)
{
    setLevel(0, 3);
    // A record at level 0, unlike building 8 below, which has no record at all; both have to look
    // unbuilt.
    setLevel(5, 0);
    // Soldiers of each troop spread along the street, resting.
    for (int k = 0; k < 5; ++k)
        randoms.insert(randoms.end(), {0.3f * static_cast<float>(k % 3) + 0.1f,
                                       0.3f + 0.1f * static_cast<float>(k), 0, 0.9f, 0.5f});
    // Entering uses up the draws queued above, five for each of five soldiers, 25 in all. The last
    // five, for k = 4, are 0.3 x 1 + 0.1 = 0.4, then 0.7, 0, 0.9 and 0.5.
    MyCityMainLayer* city = enterCity();
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->getTag(), 400000);
    BuildingSprite* stronghold = spriteOf(city, 0);
    BuildingSprite* prison = spriteOf(city, 5);
    ASSERT_NE(stronghold, nullptr);
    ASSERT_NE(prison, nullptr);
    EXPECT_TRUE(stronghold->getImageSprite()->isVisible());
    EXPECT_TRUE(prison->getNotBuiltSprite()->isVisible());
    EXPECT_FALSE(prison->getImageSprite()->isVisible());
    // A building the player holds no record of counts as not built.
    EXPECT_FALSE(spriteOf(city, 8)->getImageSprite()->isVisible());

    hideHud(city);
    // The pixel checks read the drawn frame, so the hidden HUD needs one tick to be gone from it.
    tick();
    EXPECT_TRUE(showsAt(stronghold->getImageSprite()));
    // The building's name plate sits on the middle of its plot.
    EXPECT_TRUE(showsAt(prison->getNotBuiltSprite(), 0.5f, 0.2f));
    // The plot lies at the building's foot; above it the hidden picture leaves the ground bare.
    EXPECT_FALSE(showsAt(prison, prison->getImageSprite(), 0.5f, 0.9f));
    writeScreenSnapshot("city");

    // The level reached shows the built picture, once the puff of smoke has gone.
    setLevel(5, 1);
    // The sprite does not watch the player's records; this call brings the new level to it.
    city->updateByData();
    stepUntil([&] { return prison->getSmokeSprite()->getActionByTag(BuildingSprite::kSmokeActionTag) == nullptr; });
    EXPECT_TRUE(showsAt(prison->getImageSprite()));
}

// A soldier's troop is a random pick of the street's troops: a draw of 1 takes the first, as a
// draw of 0 does, never one past the list.
TEST_F(MyCityMainLayerTest, ADrawOfOnePicksTheFirstTroopForASoldier)
{
    std::vector<int32_t> troops[2];
    // The run number is both the index of the result and the draw itself: 0.0 throughout the first
    // run, 1.0 throughout the second.
    for (const int run : {0, 1}) {
        SCOPED_TRACE(run);
        randoms.clear();
        fallback = static_cast<float>(run);
        MyCityMainLayer* city = enterCity();
        ASSERT_NE(city, nullptr);
        MyCityBackgroundContainer* street = containerOf(city);
        // The loop below reads five entries without a check, so the count has to hold first.
        ASSERT_EQ(street->getSoldiers()->count(), 5u);
        for (unsigned i = 0; i < 5; ++i) {
            auto* soldier = static_cast<CCNode*>(street->getSoldiers()->objectAtIndex(i));
            troops[run].push_back(static_cast<Troop*>(soldier->getUserObject())->getId());
        }
    }
    EXPECT_EQ(troops[1], troops[0]);
    // Equal lists could still be a mixture; five of one kind show that both draws lead to a single
    // troop.
    EXPECT_EQ(std::count(troops[0].begin(), troops[0].end(), troops[0][0]), 5);
}

// A new player's greeting: its second tip points at the stronghold, where the city opens.
TEST_F(MyCityMainLayerTest, ANewPlayersGreetingPointsAtTheStronghold)
{
    // Puts back the sample's full table, whose tips SetUp had left out, and it has to be loaded
    // before the city enters.
    data->bundle.download("feature_unlock.xml", SampleBundle::sampleFile("feature_unlock.xml"));
    ASSERT_EQ(FeatureUnlockCache::sharedFeatureUnlockCache()->load(), 1);
    setLevel(0, 1);
    MyCityMainLayer* city = enterCity();
    ASSERT_NE(city, nullptr);
    auto* tips = dynamic_cast<FeatureTipLayer*>(city->getChildByTag(MyCityMainLayer::kFeatureTipTag));
    ASSERT_NE(tips, nullptr);
    // A tap in the middle moves the greeting on from its first tip, index 0, to its second, index
    // 1.
    tap(kWidth / 2.0f, kHeight / 2.0f);
    tick();
    ASSERT_EQ(tips->getTipIndex(), 1);
    ASSERT_NE(tips->getGlow(), nullptr);
    ASSERT_TRUE(tips->getGlow()->isVisible());
    // The glow's position is in the space of the tip layer and the picture's box in its own, so
    // both are taken to world space before they are compared.
    const CCPoint target = tips->convertToWorldSpace(tips->getGlow()->getPosition());
    CCSprite* picture = spriteOf(city, 0)->getImageSprite();
    const CCSize size = picture->getContentSize();
    const CCRect box = CCRectApplyAffineTransform(CCRect(0, 0, size.width, size.height), picture->nodeToWorldTransform());
    EXPECT_TRUE(box.containsPoint(target)) << target.x << ", " << target.y;
}

// A building standing nearer than the street hides the soldiers walking behind its roof; one
// standing back is passed in front of.
TEST_F(MyCityMainLayerTest, SoldiersPassBehindTheBuildingsBeforeTheStreetAndInFrontOfThoseBehindIt)
{
    // The stronghold and the row before the street, built.
    for (int32_t id : {0, 1, 2, 3, 4, 6, 10}) setLevel(id, 1);
    MyCityMainLayer* city = enterCity();
    ASSERT_NE(city, nullptr);
    auto* soldier = static_cast<CCNode*>(containerOf(city)->getSoldiers()->objectAtIndex(0));
    // Soldiers and buildings are children of the same container, so their boxes can be compared
    // without a conversion.
    const CCRect walker = soldier->boundingBox();
    int crossing = 0;
    for (int32_t id = 0; id <= 12; ++id) {
        SCOPED_TRACE(id);
        BuildingSprite* building = spriteOf(city, id);
        ASSERT_NE(building, nullptr);
        const CCRect picture = building->boundingBox();
        // A building wholly above or below the walker cannot cover it, so its order does not
        // matter. Boxes that just touch count as apart.
        if (picture.getMaxY() <= walker.getMinY() || picture.getMinY() >= walker.getMaxY()) continue;
        ++crossing;
        // Y runs upwards, so a lower bottom edge is nearer to the viewer: a building with its foot
        // at 100 has to be drawn over a walker with its feet at 120.
        const bool nearer = picture.getMinY() < walker.getMinY();
        EXPECT_EQ(building->getZOrder() > soldier->getZOrder(), nearer);
    }
    // If no building crossed the walker's height, the loop would pass without comparing anything.
    EXPECT_GT(crossing, 0);
    writeScreenSnapshot("city-built");
}

// The city's sprites take pictures from the texture cache only: a building effect whose picture
// the city does not load would never show.
TEST_F(MyCityMainLayerTest, EveryPictureOfTheSampleBuildingsEffectsIsOneTheCityLoads)
{
    // The city is made but not put on stage; the list of pictures it asks for is enough here.
    MyCityMainLayer* city = MyCityMainLayer::create();
    std::set<std::string> loaded;
    CCArray* resources = city->getResources();
    for (unsigned i = 0; resources != nullptr && i < resources->count(); ++i)
        loaded.insert(static_cast<MIResource*>(resources->objectAtIndex(i))->getName()->getCString());
    int pictures = 0;
    CCArray* buildings = BuildingCache::sharedBuildingCache()->getBuildings();
    for (unsigned i = 0; i < buildings->count(); ++i) {
        CCArray* effects = static_cast<Building*>(buildings->objectAtIndex(i))->getGfxEffectParams();
        for (unsigned k = 0; effects != nullptr && k < effects->count(); ++k) {
            CCObject* effect = effects->objectAtIndex(k);
            std::string image;
            if (auto* star = dynamic_cast<GfxEffectStarShineParam*>(effect)) image = star->getImage();
            if (auto* turn = dynamic_cast<GfxEffectRotateParam*>(effect)) image = turn->getImage();
            if (auto* shift = dynamic_cast<GfxEffectShiftParam*>(effect)) image = shift->getImage();
            if (auto* fade = dynamic_cast<GfxEffectFadeParam*>(effect)) image = fade->getImage();
            // An effect of another class, or one without a picture, leaves the name empty and has
            // nothing to look up.
            if (image.empty()) continue;
            ++pictures;
            EXPECT_TRUE(loaded.count(image) == 1) << image;
        }
    }
    // An exact count, so the test cannot pass on data without effects. It has to change along with
    // the sample's effects.
    EXPECT_EQ(pictures, 4);
}

TEST_F(MyCityMainLayerTest, AtEitherEndOfTheCityEveryBuildingsLevelStandsClearOfTheSideButtons)
{
    // A new player's city: every building at level 1.
    for (int32_t id = 0; id <= 12; ++id) setLevel(id, 1);
    MyCityMainLayer* city = enterCity();
    ASSERT_NE(city, nullptr);
    auto* hud = dynamic_cast<HudLayer*>(city->getForegroundLayer());
    auto* view = dynamic_cast<CCScrollView*>(containerOf(city)->getParent());
    ASSERT_TRUE(hud != nullptr && view != nullptr);
    // A bounding box is in the space of the node's parent, so it is the parent that converts the
    // two corners.
    const auto worldBox = [](CCNode* node) {
        const CCRect box = node->boundingBox();
        const CCPoint low = node->getParent()->convertToWorldSpace(box.origin);
        const CCPoint high = node->getParent()->convertToWorldSpace(box.origin + CCPoint(box.size.width, box.size.height));
        return CCRect(low.x, low.y, high.x - low.x, high.y - low.y);
    };
    for (const CCPoint& end : {view->maxContainerOffset(), view->minContainerOffset()}) {
        // Without animation the container is in its final place by the next tick.
        view->setContentOffset(end, false);
        tick();
        CCArray* children = containerOf(city)->getChildren();
        for (unsigned i = 0; i < children->count(); ++i) {
            auto* building = dynamic_cast<BuildingSprite*>(children->objectAtIndex(i));
            BuildNameSprite* name = building != nullptr ? building->getNameSprite() : nullptr;
            // The street's other children, hidden plates and plates without a level have nothing a
            // button could cover.
            if (name == nullptr || !name->isVisible() || name->getLevelLabel() == nullptr) continue;
            const CCRect level = worldBox(name->getLevelLabel());
            for (CCNode* button : {static_cast<CCNode*>(hud->getBoostsButton()), static_cast<CCNode*>(hud->getPendingOrdersButton()),
                                   static_cast<CCNode*>(hud->getAllyHelpButton())}) {
                if (button == nullptr || !button->isVisible()) continue;
                // The message names the end by the sign of the offset: the container is pushed to
                // a negative x to show the right end.
                EXPECT_FALSE(level.intersectsRect(worldBox(button)))
                    << "building " << building->getBuilding()->getId() << " at the city's " << (end.x < 0 ? "right" : "left") << " end";
            }
        }
    }
}

TEST_F(MyCityMainLayerTest, OtherAreasReachTheCityByItsName)
{
    // True says that the name is known; the change of layer comes later, so the test waits for it
    // before it looks.
    ASSERT_TRUE(ScreenSeams::replaceMainLayer("MyCityMainLayer"));
    untilScreenEntered();
    ASSERT_NE(MIMainLayer::getCurrentMainLayer(), nullptr);
    EXPECT_EQ(MIMainLayer::getCurrentMainLayer()->getTag(), MyCityMainLayer::kTag);
}

TEST_F(MyCityMainLayerTest, TappingABuildingSendsItsQueryOrOpensItsPopup)
{
    setLevel(0, 3);
    setLevel(3, 2);
    setLevel(5, 0);
    // The order raises building 5 to level 1. It has to exist before the tap, because it decides
    // which of two popups opens.
    addBuildOrder(77, 5, 1);
    recordPopups({"MyCityResourcePopupLayer", "SpeedUpPopupLayer", "BuildingLevelUpPopupLayer"});
    MyCityMainLayer* city = enterCity();
    ASSERT_NE(city, nullptr);
    hideHud(city);

    tapOn(spriteOf(city, 3)->getImageSprite());
    // Not built with its build order running: the order's speed-up, not the level-up.
    tapOn(spriteOf(city, 5)->getNotBuiltSprite());
    EXPECT_EQ(opened, (std::vector<std::string>{"MyCityResourcePopupLayer 3", "SpeedUpPopupLayer 5"}));
    ASSERT_NE(lastObject, nullptr);
    // The speed-up popup is given the order itself as its object, while the value beside its name
    // is the building.
    EXPECT_EQ(static_cast<PendingOrder*>(lastObject)->getOrderId(), 77);

    // Taken just before the tap, so the frame at this index is the first one the tap causes,
    // whatever the entry has sent.
    const size_t before = server.frames().size();
    tapOn(spriteOf(city, 0)->getImageSprite());
    ASSERT_TRUE(server.waitForFrames(before + 1, kPatience));
    EXPECT_EQ(server.frames()[before].code, ProtocolBuildingQueryStronghold::kCode);

    // Ids the table does not know open nothing.
    opened.clear();
    openBuildingPopup(13, nullptr);
    EXPECT_TRUE(opened.empty());
}

TEST_F(MyCityMainLayerTest, TheOrdersButtonOpensTheOrderListWhichClosesItselfWhenEmpty)
{
    // No order was added, so the list opens empty, which is the case that closes by itself.
    MyCityMainLayer* city = enterCity();
    ASSERT_NE(city, nullptr);
    auto* hud = dynamic_cast<HudLayer*>(city->getForegroundLayer());
    ASSERT_NE(hud, nullptr);
    tapOn(hud->getPendingOrdersButton());
    EXPECT_NE(hud->getPendingOrderList(), nullptr);
    // Empty, it asks to close at the city's next second and is gone once it has slid out.
    for (int frame = 0; frame < 180 && hud->getPendingOrderList() != nullptr; ++frame) tick();
    // Tells a list that has gone from a loop that ran out: 180 ticks are three seconds.
    EXPECT_EQ(hud->getPendingOrderList(), nullptr);
}

TEST_F(MyCityMainLayerTest, TheQueriesRepliesOpenTheirScreens)
{
    setLevel(0, 3);
    recordPopups({"MyCityStrongholdPopupLayer", "WonderPopupLayer", "MyCityPrisonPopupLayer"});
    MyCityMainLayer* city = enterCity();
    ASSERT_NE(city, nullptr);
    MyCityBackgroundLayer* view = city->getBackgroundLayer();

    auto* stronghold = new ProtocolBuildingQueryStronghold();
    deliverFailure(stronghold, 20004);
    EXPECT_FALSE(view->handleNetworkResult(stronghold));
    // A refused stronghold query opens nothing, unlike a refused prisoner query below.
    EXPECT_TRUE(opened.empty());
    stronghold->release();

    const Wire wonderFields = Wire().i32(0).i32(3).i32(1).i64(1000).i64(-1);
    // The same reply comes to both origins. The check of opened further down finds a single
    // WonderPopupLayer, so origin 1 opens nothing.
    for (int32_t origin : {1, 0}) {
        auto* wonder = new ProtocolBuildingQueryWonder(origin);
        deliverReply(wonder, wonderFields);
        EXPECT_FALSE(view->handleNetworkResult(wonder));
        if (origin == 0) {
            EXPECT_EQ(lastObject, wonder->getWonder());
        }
        // The popup was given an object that belongs to the protocol, so the comparison has to
        // come before this release.
        wonder->release();
    }
    // The prison opens whatever the answer: empty after a failure, with the list after a success.
    auto* refused = new ProtocolPrisonerQuery();
    deliverFailure(refused, 20009);
    EXPECT_FALSE(view->handleNetworkResult(refused));
    ASSERT_NE(lastObject, nullptr);
    EXPECT_EQ(lastObject, refused->getPrisoners());
    // After a failure the list is empty but not null, and the popup gets it all the same.
    EXPECT_EQ(refused->getPrisoners()->count(), 0u);
    refused->release();
    EXPECT_EQ(opened, (std::vector<std::string>{"WonderPopupLayer 0", "MyCityPrisonPopupLayer 0"}));

    auto* prisoners = new ProtocolPrisonerQuery();
    // The leading 1 is the number of prisoners, and the fields after it describe that one.
    deliverReply(prisoners, Wire().i32(1).i64(31).i32(0).str("Captive").str("").i32(4).i32(8).i32(9).str("Clan")
                                .i32(3).i32(1).i64(60000).i32(17).i64(1234).i32(5));
    EXPECT_FALSE(view->handleNetworkResult(prisoners));
    EXPECT_EQ(lastObject, prisoners->getPrisoners());
    EXPECT_EQ(prisoners->getPrisoners()->count(), 1u);
    prisoners->release();
    EXPECT_EQ(opened, (std::vector<std::string>{"WonderPopupLayer 0", "MyCityPrisonPopupLayer 0",
                                                "MyCityPrisonPopupLayer 0"}));
}

TEST_F(MyCityMainLayerTest, SoldiersWalkTheStreetAndStandStillWhileAPopupIsOpen)
{
    // This hook returns a real popup, where the recording ones return null, because the city
    // pauses for a popup that is on the screen.
    ScreenSeams::setPopup("MyCityResourcePopupLayer",
                          [](int32_t, CCObject*) -> MIPopupLayer* { return PlainPopup::create(); });
    setLevel(0, 3);
    setLevel(3, 1);
    MyCityMainLayer* city = enterCity();
    ASSERT_NE(city, nullptr);
    MyCityBackgroundContainer* street = containerOf(city);
    ASSERT_EQ(street->getSoldiers()->count(), 5u);
    std::vector<float> before;
    for (unsigned i = 0; i < 5; ++i)
        before.push_back(static_cast<CCNode*>(street->getSoldiers()->objectAtIndex(i))->getPositionX());
    for (int i = 0; i < 60; ++i) tick();
    auto positions = [&] {
        std::vector<float> xs;
        for (unsigned i = 0; i < street->getSoldiers()->count(); ++i)
            xs.push_back(static_cast<CCNode*>(street->getSoldiers()->objectAtIndex(i))->getPositionX());
        return xs;
    };
    const std::vector<float> walked = positions();
    // One changed position is enough here: some soldiers may be resting during this second.
    EXPECT_NE(walked, before);

    tapOn(spriteOf(city, 3)->getImageSprite());
    tick();
    // The popup hides the buildings as well as the soldiers, not the walkers alone.
    EXPECT_FALSE(spriteOf(city, 0)->isVisible());
    auto* soldier = static_cast<CCNode*>(street->getSoldiers()->objectAtIndex(0));
    EXPECT_FALSE(soldier->isVisible());
    const std::vector<float> paused = positions();
    for (int i = 0; i < 60; ++i) tick();
    // Hidden soldiers could still be walking; the equal positions after another second show that
    // they stand still.
    EXPECT_EQ(positions(), paused);

    auto* popup = onlyPopupOf(city);
    ASSERT_NE(popup, nullptr);
    // The plain popup leaves without animation, so a single tick is enough for the city to return.
    popup->onCloseButton();
    tick();
    EXPECT_TRUE(spriteOf(city, 0)->isVisible());
    EXPECT_TRUE(soldier->isVisible());
    for (int i = 0; i < 60; ++i) tick();
    // Being visible again does not prove that they move, so the positions are compared once more.
    EXPECT_NE(positions(), paused);
}

TEST_F(MyCityMainLayerTest, AStepWalksByTheDrawsAndTurnsAtTheStreetsEnds)
{
    MyCityMainLayer* city = enterCity();
    ASSERT_NE(city, nullptr);
    MyCityBackgroundContainer* street = containerOf(city);
    auto* soldier = static_cast<CCSprite*>(street->getSoldiers()->objectAtIndex(0));
    const float width = street->getContentSize().width;
    const float b = soldier->boundingBox().size.width;
    // In these rows the step is half of u1 as a part of the width: 0.4 gives 0.2 and 0.05 gives
    // 0.025. A u3 of 0.9 goes right and 0.1 left, unless an end of the street turns the step
    // round. A mirrored soldier faces right.
    struct Case
    {
        const char* name;
        float x, u1, u2, u3;
        float expectedX;
        bool mirrored;
    };
    const Case cases[] = {
        {"right", 0.5f * width, 0.4f, 0.9f, 0.9f, 0.5f * width + 0.2f * width, true},
        {"left", 0.5f * width, 0.4f, 0.9f, 0.1f, 0.5f * width - 0.2f * width, false},
        // Walking into the left end turns the step round, and so does walking past the right end.
        {"left end", 12 * b, 0.4f, 0.9f, 0.1f, 12 * b + 0.2f * width, true},
        {"right end", 0.9f * width, 0.4f, 0.9f, 0.9f, 0.9f * width - 0.2f * width, false},
        // Fewer than one step's draw moves at once.
        {"no steps", 0.5f * width, 0.05f, 0.9f, 0.9f, 0.5f * width + 0.025f * width, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The walk begun on entry, or in the row before, would go on moving the soldier and could
        // start a step of its own.
        soldier->stopAllActions();
        soldier->setPositionX(c.x);
        // Queued right before the call with no tick in between, because the other soldiers draw
        // from the same list.
        randoms = {c.u1, c.u2, c.u3};
        drawn = 0;
        street->walkSoldier(soldier);
        // n steps of 0.8 s, then a rest of 2.7 s before the next step.
        const int steps = static_cast<int>(c.u1 * 12.5f);
        // With u1 = 0.4 there are 5 steps of 48 ticks, 0.8 s each, and 6 ticks to spare: 246
        // ticks, past the walk but well within the rest. With u1 = 0.05, 0.625 is cut to 0 steps
        // and 6 ticks are enough.
        for (int i = 0; i < steps * 48 + 6; ++i) tick();
        EXPECT_NEAR(soldier->getPositionX(), c.expectedX, 1.0f);
        EXPECT_EQ(soldier->isFlipX(), c.mirrored);
    }
}

TEST_F(MyCityMainLayerTest, AResearchThatUnlocksABetterTroopTurnsItsWalkersIntoIt)
{
    MyCityMainLayer* city = enterWithSwordsmen();
    ASSERT_NE(city, nullptr);
    MyCityBackgroundContainer* street = containerOf(city);
    ASSERT_EQ(street->getSoldiers()->count(), 5u);
    std::vector<float> xs;
    for (unsigned i = 0; i < 5; ++i) {
        auto* soldier = static_cast<CCNode*>(street->getSoldiers()->objectAtIndex(i));
        EXPECT_EQ(static_cast<Troop*>(soldier->getUserObject())->getId(), 1);
        xs.push_back(soldier->getPositionX());
    }
    // The baseline for counting puffs. It includes the five swordsmen, so it stays the same when
    // five knights take their places.
    const size_t children = street->getChildren()->count();

    // Research 102 reaches level 1, which unlocks the knight (troop 2).
    MIProtocol* push = decodePush(51002, Wire().i32(1).i32(5).i32(102).i32(1));
    ASSERT_NE(push, nullptr);
    city->handleNotify(push);
    push->release();
    ASSERT_EQ(street->getSoldiers()->count(), 5u);
    for (unsigned i = 0; i < 5; ++i) {
        // Fetched from the list again, because the push puts new sprites in place of the old ones.
        auto* soldier = static_cast<CCNode*>(street->getSoldiers()->objectAtIndex(i));
        EXPECT_EQ(static_cast<Troop*>(soldier->getUserObject())->getId(), 2);
        // The new walker stands where the old one stood, so the change does not make the street
        // jump.
        EXPECT_FLOAT_EQ(soldier->getPositionX(), xs[i]);
    }
    // Five puffs of smoke beside the five new soldiers; they leave when played.
    EXPECT_EQ(street->getChildren()->count(), children + 5);
    stepUntil([&] { return street->getChildren()->count() == children; });
    EXPECT_EQ(street->getChildren()->count(), children);
}

// The walkers' frame names come from troops.xml and the troops a research unlocks from
// researches.xml, both downloaded: a name that is not one integer conversion is never used, and a
// troop the file lacks turns nobody.
TEST_F(MyCityMainLayerTest, AResearchUnlockingATroopWithoutUsableFramesOrData)
{
    std::string troops = SampleBundle::sampleFile("troops.xml");
    const std::string knight = "knight_walk_%d.png";
    // The replacement below needs the text to be there; if the sample changes, the test stops here
    // with a clear cause.
    ASSERT_NE(troops.find(knight), std::string::npos);
    // One letter differs: a text conversion in place of the integer one, which makes the knight's
    // frame name unusable.
    troops.replace(troops.find(knight), knight.size(), "knight_walk_%s.png");
    data->bundle.download("troops.xml", troops);
    ASSERT_EQ(TroopCache::sharedTroopCache()->load(), 1);
    // Its second level unlocks a troop no file has.
    std::string researches = SampleBundle::sampleFile("researches.xml");
    const std::string unlock = "<effect type=\"troop_unlock\" param=\"2\" sub_param=\"0\"/>";
    // Searches again from one past the first match to find the second. With no first match, npos +
    // 1 wraps to 0 and the second search fails as well, so the one assertion covers both.
    const size_t second = researches.find(unlock, researches.find(unlock) + 1);
    ASSERT_NE(second, std::string::npos);
    researches.replace(second, unlock.size(), "<effect type=\"troop_unlock\" param=\"99\" sub_param=\"0\"/>");
    data->bundle.download("researches.xml", researches);
    ASSERT_EQ(ResearchCache::sharedResearchCache()->load(), 1);

    MyCityMainLayer* city = enterWithSwordsmen();
    ASSERT_NE(city, nullptr);
    MyCityBackgroundContainer* street = containerOf(city);
    ASSERT_EQ(street->getSoldiers()->count(), 5u);
    // Level 1 unlocks the knight with the unusable frame name and level 2 unlocks troop 99, which
    // is not in the data. The swordsmen have to outlast both.
    for (const int32_t level : {1, 2}) {
        SCOPED_TRACE(level);
        MIProtocol* push = decodePush(51002, Wire().i32(1).i32(4 + level).i32(102).i32(level));
        ASSERT_NE(push, nullptr);
        city->handleNotify(push);
        push->release();
        ASSERT_EQ(street->getSoldiers()->count(), 5u);
        for (unsigned i = 0; i < 5; ++i) {
            auto* soldier = static_cast<CCNode*>(street->getSoldiers()->objectAtIndex(i));
            EXPECT_EQ(static_cast<Troop*>(soldier->getUserObject())->getId(), 1);
        }
    }
}

TEST_F(MyCityMainLayerTest, OneFirstTimePromptPerEntryElseTheDailyReward)
{
    struct Case
    {
        const char* name;
        int32_t stronghold;
        // True becomes login type 0 and false 20; the prompt to bind comes with type 0.
        bool ownAccount;
        const char* shownTips;
        int32_t dailyCheck;
        bool enterAction;
        bool tipOnScreen;
        int expectedBox;
        const char* expectedPopup;
        // The stronghold level the check-in waits for; the sample's is the first.
        int32_t checkInLevel = 1;
    };
    // The first rows go down the order of the prompts: bind, then rate, then share, and the daily
    // reward when none of them is due. Later rows switch off one condition at a time: a low
    // stronghold, a locked check-in, an enter action or a tip in the way.
    const Case cases[] = {
        {"bind first", 6, true, "", 0, false, false, 400102, nullptr},
        {"rate", 6, false, "", 0, false, false, 400101, nullptr},
        {"share after rating", 6, false, "100001", 0, false, false, 400100, nullptr},
        {"all shown: daily reward", 6, false, "100001,100002", 1, false, false, 0, "DailyRewardPopupLayer 0"},
        {"daily reward taken", 6, false, "100001,100002", 0, false, false, 0, nullptr},
        {"stronghold too low", 4, false, "", 1, false, false, 0, "DailyRewardPopupLayer 0"},
        {"a new player's daily reward", 1, false, "", 1, false, false, 0, "DailyRewardPopupLayer 0"},
        {"daily reward locked", 2, false, "", 1, false, false, 0, nullptr, 3},
        {"enter action ran", 6, false, "", 1, true, false, 0, nullptr},
        {"tip on screen", 6, false, "", 1, false, true, 0, nullptr},
    };
    Profile* profile = Profile::sharedProfile();
    // Declared outside the loop, so the login type is put back even when an assertion ends the
    // test in the middle of a row.
    const LoginTypeRestorer restorer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        // A tip group of the city's own shows first when there is one.
        addToUnlockTable(
            c.tipOnScreen
                ? "  <feature_tip_group id=\"41\" layer_id=\"400000\" requirement_type=\"first_time\" "
                  "param=\"0\" sub_param=\"0\">\n"
                  "    <feature_tip text=\"City\" pos_x=\"0.5\" pos_y=\"0.5\"/>\n"
                  "  </feature_tip_group>\n"
                : "");
        // A fresh copy for each row, so the level written for one row does not remain for the
        // next.
        std::string checkIns = SampleBundle::sampleFile("daily_rewards.xml");
        const std::string level = "unlock_level=\"1\"";
        ASSERT_NE(checkIns.find(level), std::string::npos);
        checkIns.replace(checkIns.find(level), level.size(), "unlock_level=\"" + std::to_string(c.checkInLevel) + "\"");
        data->bundle.download("daily_rewards.xml", checkIns);
        ASSERT_EQ(DailyRewardCache::sharedDailyRewardCache()->load(), 1);
        setLevel(0, c.stronghold);
        Player::sharedPlayer()->setDailyCheckCount(c.dailyCheck);
        profile->setLoginType(c.ownAccount ? 0 : 20);
        useAccount(c.shownTips);
        recordPopups({"DailyRewardPopupLayer"});
        // A bare node under the tip's tag is enough for the city to find a tip on the screen and
        // hold back its prompts.
        ScreenSeams::setFeatureTip([](int32_t) {
            auto* tip = new CCNode();
            MIMainLayer::getCurrentMainLayer()->addChild(tip, 0, MyCityMainLayer::kFeatureTipTag);
            tip->release();
        });
        // Building 13 is not in the table, so the action opens nothing itself. What the row shows
        // is that an action having run is enough to keep the prompt away.
        if (c.enterAction) MyCityMainLayer::setEnterAction(0, 13);
        MyCityMainLayer* city = enterCity();
        ASSERT_NE(city, nullptr);
        EXPECT_EQ(boxTag(city), c.expectedBox);
        // Together with the box above, this shows that the prompt and the daily reward do not come
        // on the same entry.
        EXPECT_EQ(opened, c.expectedPopup != nullptr ? std::vector<std::string>{c.expectedPopup}
                                                     : std::vector<std::string>{});
        Account* account = AccountCache::sharedAccountCache()->getCurrentAccount();
        if (c.expectedBox != 0) {
            // Shown once per account: the prompt's tip is saved as shown.
            const int32_t tip = c.expectedBox == 400102 ? 100003 : c.expectedBox == 400101 ? 100001 : 100002;
            // The tips are not numbered like the boxes: box 400101 goes with tip 100001, 400100
            // with 100002 and 400102 with 100003.
            EXPECT_TRUE(account->isTipShown(tip));
            // Loading the file again throws away what was in memory, so the check below sees what
            // was really saved.
            ASSERT_EQ(AccountCache::sharedAccountCache()->load(), 1);
            EXPECT_TRUE(AccountCache::sharedAccountCache()->getCurrentAccount()->isTipShown(tip));
        }
        // Every entry starts the city music.
        ASSERT_NE(MI::sharedMI()->getBackgroundMusicName(), nullptr);
        EXPECT_STREQ(MI::sharedMI()->getBackgroundMusicName()->getCString(), "city.mp3");
    }
}

// What greets the player on entry is closed by a tap, and a button of the HUD tapped on the next
// frame: the greeting still takes every touch while it slides or shrinks away, so that tap is
// swallowed; once it has gone the button answers, and a greeting closed before it had fully come
// in leaves the HUD shown.
TEST_F(MyCityMainLayerTest, AButtonTappedWhileTheGreetingClosesIsSwallowedAndAnsweredOnceItHasGone)
{
    struct Case
    {
        const char* name;
        int32_t stronghold;
        // Tapped while the check-in still slides in; otherwise once it has stood for a while.
        bool whileSlidingIn;
        int32_t expectedRequest;
    };
    const Case cases[] = {
        {"check-in closed once in, then the campaign", 3, false, 40451},
        {"check-in closed as it slides in, then the campaign", 3, true, 40451},
        {"rating prompt cancelled, then the map", 5, false, 40601},
    };
    const LoginTypeRestorer restorer;
    Profile::sharedProfile()->setLoginType(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setLevel(0, c.stronghold);
        Player::sharedPlayer()->setDailyCheckCount(1);
        // A fresh account for each row, since the rating prompt shows once per account.
        useAccount("");
        // Entered by hand, not through enterCity, because its second wait would let the check-in
        // finish sliding in.
        MI::sharedMI()->replaceMainLayer(MyCityMainLayer::create(), nullptr);
        untilScreenEntered();
        const int greetingTag = c.stronghold < 5 ? ScreenTag::kDailyRewardPopup : MyCityMainLayer::kRatePromptTag;
        // Looks the greeting up afresh each time, so it gives null once the popup has gone and no
        // pointer to a freed popup is kept.
        auto greeting = [greetingTag] {
            MIMainLayer* layer = MIMainLayer::getCurrentMainLayer();
            return layer != nullptr ? dynamic_cast<MIPopupLayer*>(layer->getChildByTag(greetingTag)) : nullptr;
        };
        int frames = 0;
        // The frames are one running count for the whole row: the limits 120, 240 and 480 further
        // down are totals, not lengths of the single loops.
        for (; frames < 120 && greeting() == nullptr; ++frames) tick();
        MIPopupLayer* popup = greeting();
        ASSERT_NE(popup, nullptr);
        CCMenuItem* closer = nullptr;
        if (auto* checkIn = dynamic_cast<BrennmarPopupLayer*>(popup)) {
            // Its close button, at the panel's top right.
            for (CCMenuItem* item : nodesOf<CCMenuItem>(checkIn)) {
                // The button is known by its place: in a menu at order 100 and in the right half
                // of the panel.
                if (item->getParent()->getZOrder() == 100 && item->getPositionX() > checkIn->getContentSize().width / 2)
                    closer = item;
            }
            if (c.whileSlidingIn) {
                // Halfway up, its close button already on screen.
                while (frames < 240 && checkIn->getPositionY() < -kHeight / 2.0f) {
                    tick();
                    ++frames;
                }
                // The panel rises from below the screen and stands at y = 0 when it is in, so a
                // negative y proves that the tap still comes during the slide.
                ASSERT_LT(checkIn->getPositionY(), 0.0f) << "in before the tap";
            }
        } else {
            auto* box = dynamic_cast<MIMessageLayer*>(popup);
            ASSERT_NE(box, nullptr);
            for (CCMenuItem* item : nodesOf<CCMenuItem>(box)) {
                if (item->getTag() == MIMessageLayer::kCancelTag) closer = item;
            }
        }
        ASSERT_NE(closer, nullptr);
        // In these rows the greeting has to have arrived, so that closing it starts from rest.
        if (!c.whileSlidingIn) {
            untilLookedOver();
        }
        MyCityMainLayer* city = dynamic_cast<MyCityMainLayer*>(MIMainLayer::getCurrentMainLayer());
        ASSERT_NE(city, nullptr);
        CCNode* hud = city->getForegroundLayer();
        ASSERT_NE(hud, nullptr);

        tapOn(closer);
        // One tick starts the closing. More could let the greeting finish, and then the next tap
        // would not be swallowed.
        tick();
        CCNode* button = nullptr;
        if (c.expectedRequest == 40451) {
            // The campaign button is found by the name of its function, so the order of the
            // buttons in the row does not matter.
            std::vector<BrennmarFunButtonGroupTableView*> rows = nodesOf<BrennmarFunButtonGroupTableView>(hud);
            ASSERT_EQ(rows.size(), 1u);
            CCArray* functions = rows[0]->getData();
            for (unsigned i = 0; i < functions->count(); ++i) {
                if (std::string(static_cast<CCString*>(functions->objectAtIndex(i))->getCString()) == "campaign")
                    button = rows[0]->cellAtIndex(i);
            }
        } else {
            auto* foreground = dynamic_cast<MyCityForegroundLayer*>(hud);
            ASSERT_NE(foreground, nullptr);
            button = foreground->getMapButton();
        }
        ASSERT_NE(button, nullptr);
        const size_t before = server.frames().size();
        // If the greeting had already gone, the tap below would prove nothing.
        ASSERT_NE(greeting(), nullptr) << "still closing";
        tapOn(button);
        // A request would have put up the connecting layer at once.
        EXPECT_EQ(city->getConnectingLayer(), nullptr);
        for (; frames < 480 && greeting() != nullptr; ++frames) tick();
        ASSERT_EQ(greeting(), nullptr);
        // Whatever the greeting still had to do, the HUD is there when it is gone.
        EXPECT_TRUE(hud->isVisible());
        tapOn(button);
        ASSERT_TRUE(server.waitForFrames(before + 1, kPatience));
        const LoopbackServer::Frame request = server.frames()[before];
        EXPECT_EQ(request.code, c.expectedRequest);
        // Exactly one request: the swallowed tap was not kept and sent afterwards.
        EXPECT_EQ(server.frames().size(), before + 1);
        // Turned down, so that nothing waits for an answer when the next city enters.
        server.errorReply(request.serial, 20099);
        // The refusal is handled on this thread, so the wait has to pump the loop itself until the
        // connecting layer is gone.
        EXPECT_TRUE(eventually([&] {
            pumpOnce();
            return city->getConnectingLayer() == nullptr;
        }));
    }
}

TEST_F(MyCityMainLayerTest, ThePromptsAnswersRateShareAndBind)
{
    Profile* profile = Profile::sharedProfile();
    const LoginTypeRestorer restorer;
    profile->setLoginType(20);
    setLevel(0, 3);
    // With all three tips marked as shown the entry brings no prompt, so the answers below are fed
    // straight to the city.
    useAccount("100001,100002,100003");
    recordPopups({"SettingsPopupLayer"});
    MyCityMainLayer* city = enterCity();
    ASSERT_NE(city, nullptr);

    // 1002 is the refusal and 1001 the acceptance. A refusal counts as handled, hence true, but
    // opens nothing and leaves the game unrated.
    EXPECT_TRUE(city->handleMessageResult(1002, 400101, nullptr));
    EXPECT_TRUE(city->handleMessageResult(1002, 400100, nullptr));
    EXPECT_TRUE(city->handleMessageResult(1002, 400102, nullptr));
    EXPECT_TRUE(services.calls.empty());
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(AccountCache::sharedAccountCache()->getCurrentAccount()->isGameRated(), 0);

    EXPECT_TRUE(city->handleMessageResult(1001, 400101, nullptr));
    EXPECT_TRUE(city->handleMessageResult(1001, 400100, nullptr));
    EXPECT_TRUE(city->handleMessageResult(1001, 400102, nullptr));
    // 400103 is not one of the city's boxes, so the city does not claim the answer.
    EXPECT_FALSE(city->handleMessageResult(1001, 400103, nullptr));
    EXPECT_EQ(services.calls,
              (std::vector<std::string>{"open http://127.0.0.1/rate",
                                        std::string("share ") + getString("i_am_playing_the_game") +
                                            " share.png http://127.0.0.1/share"}));
    // Accepting the bind prompt leads to the settings and makes no call to the platform.
    EXPECT_EQ(opened, std::vector<std::string>{"SettingsPopupLayer 0"});
    // The rated flag is in the file, not only in memory.
    ASSERT_EQ(AccountCache::sharedAccountCache()->load(), 1);
    EXPECT_EQ(AccountCache::sharedAccountCache()->getCurrentAccount()->isGameRated(), 1);
}

TEST_F(MyCityMainLayerTest, OnlyWebAddressesFromTheDataAreOpenedOrShared)
{
    Profile* profile = Profile::sharedProfile();
    const LoginTypeRestorer restorer;
    profile->setLoginType(20);
    // Two schemes that are not for the web, an address followed by a space and more text, and an
    // empty one. Each is used for both rating and sharing.
    const std::string hostile[] = {"file:///etc/passwd", "javascript:alert(1)", "http://x/ ; rm -rf ~", ""};
    for (const std::string& url : hostile) {
        SCOPED_TRACE(url);
        usePlatformUrls(url, url);
        services.calls.clear();
        MyCityMainLayer* city = enterCity();
        ASSERT_NE(city, nullptr);
        // The answer still counts as handled although the address is not used; what matters is
        // that no platform call follows.
        EXPECT_TRUE(city->handleMessageResult(1001, 400101, nullptr));
        EXPECT_TRUE(city->handleMessageResult(1001, 400100, nullptr));
        EXPECT_TRUE(services.calls.empty());
    }
}

TEST_F(MyCityMainLayerTest, EnterActionsOpenABuildingOrTheForgeOnceTheCityHasEntered)
{
    useForgeLockAndOrderTip();
    setLevel(9, 2);
    recordPopups({"MyCityBarrackPopupLayer", "GearForgePopupLayer"});
    // Outside the city the call only switches to it.
    openBuildingPopup(9, nullptr);
    ASSERT_NE(dynamic_cast<MyCityMainLayer*>(untilScreenEntered()), nullptr);
    // The call to open building 9 is not remembered: the city comes up without its popup.
    EXPECT_TRUE(opened.empty());
    // Kind 0 opens the building with the given id and kind 1, used further down, opens the forge.
    // The action waits until the next city has entered.
    MyCityMainLayer::setEnterAction(0, 9);
    ASSERT_NE(enterCity(), nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"MyCityBarrackPopupLayer 9"});

    // Consumed: the next entry opens nothing.
    opened.clear();
    ASSERT_NE(enterCity(), nullptr);
    EXPECT_TRUE(opened.empty());

    // The forge is locked below the stronghold's level 5.
    setLevel(0, 3);
    MyCityMainLayer::setEnterAction(1, 0);
    ASSERT_NE(enterCity(), nullptr);
    EXPECT_TRUE(opened.empty());
    // The locked forge answers with a toast and not with silence, which tells it from an action
    // that did not run.
    EXPECT_EQ(toastText(), "shown");
    setLevel(0, 5);
    MyCityMainLayer::setEnterAction(1, 0);
    ASSERT_NE(enterCity(), nullptr);
    // The forge's entry asks for level 5 and level 5 is enough, so the limit is inclusive.
    EXPECT_EQ(opened, std::vector<std::string>{"GearForgePopupLayer 0"});
}

TEST_F(MyCityMainLayerTest, TheHudIsShownWithTheCityAndTheOrderTipFollowsTheLastPopup)
{
    useForgeLockAndOrderTip();
    setLevel(0, 3);
    CCNode* hud = nullptr;
    // A plain node takes the place of the HUD, so the test can see where the city puts it and when
    // it hides it.
    ScreenSeams::setPiece("MyCityForegroundLayer",
                          [&hud](const ScreenSeams::Place& place, int32_t, CCObject*) -> CCNode* {
                              // EXPECT and not ASSERT, since a fatal assertion needs a function
                              // that returns nothing and this one returns the node.
                              EXPECT_NE(dynamic_cast<MyCityMainLayer*>(place.parent), nullptr);
                              // A centre at 0.5, 0.5 and a size of 1 by 1 cover the whole of the
                              // parent.
                              EXPECT_TRUE(place.rect.equalsToRect(CCRect(0.5f, 0.5f, 1, 1)));
                              hud = new CCNode();
                              hud->setTag(MyCityMainLayer::kHudTag);
                              coverRelativeRect(hud, place.rect, place.parent);
                              place.parent->addChild(hud);
                              hud->autorelease();
                              return hud;
                          });
    std::vector<int32_t> tips;
    ScreenSeams::setFeatureTip([&tips](int32_t group) { tips.push_back(group); });
    MyCityMainLayer* city = enterCity();
    ASSERT_NE(city, nullptr);
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(city->getChildByTag(MyCityMainLayer::kHudTag), hud);
    EXPECT_EQ(hud->getContentSize().width, city->getContentSize().width);

    // The two notices are called directly, so the test covers the HUD's answer to them without a
    // popup.
    city->onPopupShown();
    EXPECT_FALSE(hud->isVisible());
    city->onAllPopupsClosed();
    EXPECT_TRUE(hud->isVisible());
    // Without an order list on the HUD, closing the last popup shows no tip.
    EXPECT_TRUE(tips.empty());

    // With the order list open and an order running, its tip group shows.
    auto* list = new CCNode();
    hud->addChild(list, 0, MyCityMainLayer::kPendingOrderListTag);
    list->release();
    city->onAllPopupsClosed();
    // An open list is not enough: with no order running there is nothing to point at.
    EXPECT_TRUE(tips.empty());
    addBuildOrder(5, 3, 1);
    city->onAllPopupsClosed();
    // 40 is the tip group that useForgeLockAndOrderTip added for the order list.
    EXPECT_EQ(tips, std::vector<int32_t>{40});
}

TEST_F(MyCityMainLayerTest, AMissingPictureNeverKeepsTheCityFromAppearing)
{
    setLevel(0, 3);
    setLevel(3, 2);
    // The market's picture cannot be read.
    data->bundle.download("market.png", "not a picture");
    MyCityMainLayer* city = enterCityThroughTheLoadingLayer();
    ASSERT_NE(city, nullptr);
    ASSERT_NE(spriteOf(city, 3), nullptr);
    EXPECT_EQ(containerOf(city)->getSoldiers()->count(), 5u);
    // Another building is still drawn, so the fault stays with the one picture.
    EXPECT_TRUE(showsAt(spriteOf(city, 0)->getImageSprite()));
    const std::vector<std::string> missing = takeMissingPictures();
    // Exactly one report, so the rest of the city's pictures did load.
    EXPECT_EQ(missing, std::vector<std::string>{"MISprite: image market.png is not loaded"});
}

// The building sheet's picture cannot be read: no construction frames and no smoke, so the city
// shows buildings, building or changing level, without their animations.
TEST_F(MyCityMainLayerTest, WithoutTheBuildingSheetBuildingsStandWithoutConstructionOrSmoke)
{
    setLevel(0, 3);
    setLevel(5, 1);
    addBuildOrder(8, 5, 2);
    data->bundle.download("building_ani_res.png", "not a picture");
    MyCityMainLayer* city = enterCityThroughTheLoadingLayer();
    ASSERT_NE(city, nullptr);
    // Confirms the premise: with the sheet loaded, the checks below would be about something else.
    EXPECT_EQ(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("construction_0.png"), nullptr);
    BuildingSprite* prison = spriteOf(city, 5);
    ASSERT_NE(prison, nullptr);
    EXPECT_EQ(prison->getUpgradeAnimation()->getActionByTag(BuildingSprite::kConstructionActionTag), nullptr);
    // A change of level is what gives a puff, so its absence below comes from the missing frames
    // and not from a lack of cause.
    setLevel(5, 2);
    prison->updateByData();
    EXPECT_EQ(prison->getSmokeSprite()->getActionByTag(BuildingSprite::kSmokeActionTag), nullptr);
    for (int i = 0; i < 30; ++i) tick();
    EXPECT_TRUE(prison->getImageSprite()->isVisible());
    takeMissingPictures();
}

// The sparks of a construction come from a particle file the bundle may bring broken: the
// construction runs on without them.
TEST_F(MyCityMainLayerTest, AConstructionRunsOnWhenItsSparksCannotBeRead)
{
    data->bundle.download("spark.plist", "not a particle file");
    setLevel(0, 3);
    setLevel(5, 1);
    addBuildOrder(8, 5, 2);
    MyCityMainLayer* city = enterCity();
    ASSERT_NE(city, nullptr);
    BuildingSprite* prison = spriteOf(city, 5);
    ASSERT_NE(prison, nullptr);
    // Sparks would be added as children of the building, so an unchanged count means that none
    // came.
    const unsigned children = prison->getChildren()->count();
    // Past another cycle, which would have given sparks.
    for (int i = 0; i < 40; ++i) tick();
    // The construction itself has to go on: losing the sparks must not stop its action.
    EXPECT_NE(prison->getUpgradeAnimation()->getActionByTag(BuildingSprite::kConstructionActionTag), nullptr);
    EXPECT_EQ(prison->getChildren()->count(), children);
}

// A buildings.xml that failed to load at start-up leaves no building list: the city still comes,
// its street without buildings.
TEST_F(MyCityMainLayerTest, WithoutTheBuildingListTheCityComesWithItsStreetAlone)
{
    // Done before the entry, because the city makes its building sprites when it is created.
    BuildingCache::sharedBuildingCache()->unload();
    ASSERT_EQ(BuildingCache::sharedBuildingCache()->getBuildings(), nullptr);
    MyCityMainLayer* city = enterCity();
    ASSERT_NE(city, nullptr);
    CCArray* children = containerOf(city)->getChildren();
    for (unsigned i = 0; i < children->count(); ++i)
        EXPECT_EQ(dynamic_cast<BuildingSprite*>(children->objectAtIndex(i)), nullptr);
    // The soldiers come from the troop data, so they do not depend on the buildings.
    EXPECT_EQ(containerOf(city)->getSoldiers()->count(), 5u);
}

TEST_F(MyCityMainLayerTest, ABuildingPuffsWhenItsLevelChangesAndBuildsWhileItsOrderRuns)
{
    setLevel(0, 3);
    setLevel(5, 0);
    MyCityMainLayer* city = enterCity();
    ASSERT_NE(city, nullptr);
    BuildingSprite* prison = spriteOf(city, 5);
    // The first refresh never puffs.
    EXPECT_EQ(prison->getSmokeSprite()->getActionByTag(BuildingSprite::kSmokeActionTag), nullptr);
    EXPECT_FALSE(prison->getFirstBuildAnimation()->isVisible());

    addBuildOrder(8, 5, 1);
    // Refreshes this one sprite without going through the city.
    prison->updateByData();
    EXPECT_TRUE(prison->getFirstBuildAnimation()->isVisible());
    EXPECT_FALSE(prison->getUpgradeAnimation()->isVisible());
    // Starting an order does not change the level, so there is no puff yet.
    EXPECT_EQ(prison->getSmokeSprite()->getActionByTag(BuildingSprite::kSmokeActionTag), nullptr);

    // Built, still building its next level: the animation moves over the built picture.
    setLevel(5, 1);
    prison->updateByData();
    EXPECT_FALSE(prison->getFirstBuildAnimation()->isVisible());
    EXPECT_TRUE(prison->getUpgradeAnimation()->isVisible());
    EXPECT_NE(prison->getUpgradeAnimation()->getActionByTag(BuildingSprite::kConstructionActionTag), nullptr);
    // The step from level 0 to 1 is the change that starts the smoke, while the order keeps the
    // construction going beside it.
    EXPECT_NE(prison->getSmokeSprite()->getActionByTag(BuildingSprite::kSmokeActionTag), nullptr);
    for (int i = 0; i < 10; ++i) tick();
    EXPECT_TRUE(prison->getSmokeSprite()->isVisible());
    stepUntil([&] { return prison->getSmokeSprite()->getActionByTag(BuildingSprite::kSmokeActionTag) == nullptr; });
    EXPECT_FALSE(prison->getSmokeSprite()->isVisible());

    // The order is removed by its own id, 8, not by that of the building.
    Player::sharedPlayer()->removePendingOrder(8);
    prison->updateByData();
    EXPECT_FALSE(prison->getUpgradeAnimation()->isVisible());
    // The action has to be stopped and not just hidden, or it would run on unseen.
    EXPECT_EQ(prison->getUpgradeAnimation()->getActionByTag(BuildingSprite::kConstructionActionTag), nullptr);
}

TEST_F(MyCityMainLayerTest, TheNamePlateShowsTheLevelTheDotAndTheBuildingsBubble)
{
    MyCityMainLayer* city = enterCity();
    ASSERT_NE(city, nullptr);
    Player* player = Player::sharedPlayer();
    setLevel(0, 4);
    setLevel(5, 0);
    setLevel(7, 1);
    // The levels were set after the entry, so the plates show them after this call.
    city->updateByData();
    BuildNameSprite* stronghold = spriteOf(city, 0)->getNameSprite();
    ASSERT_NE(stronghold->getLevelLabel(), nullptr);
    EXPECT_EQ(stronghold->getLevelLabel()->getNumber(), 4);
    EXPECT_FALSE(stronghold->getRedDot()->isVisible());
    // The stronghold has no bubble at all, so this is null, while the prison's exists and is
    // hidden.
    EXPECT_EQ(stronghold->getBubble(), nullptr);

    // The red dot marks a lot whose first level can be built now.
    EXPECT_TRUE(spriteOf(city, 5)->getNotBuiltNameSprite()->getRedDot()->isVisible());
    // With the stronghold at level 0 the prison's first level cannot be built, so its dot has to
    // go. The level is put back for the checks that follow.
    setLevel(0, 0);
    city->updateByData();
    EXPECT_FALSE(spriteOf(city, 5)->getNotBuiltNameSprite()->getRedDot()->isVisible());
    setLevel(0, 4);
    city->updateByData();

    // The academy wants a research while none runs; the prison shows nothing until built.
    EXPECT_TRUE(spriteOf(city, 7)->getNameSprite()->getBubble()->isVisible());
    EXPECT_FALSE(spriteOf(city, 5)->getNameSprite()->getBubble()->isVisible());
    player->setPrisonerCount(2);
    setLevel(5, 1);
    // The bubble follows the per-second refresh. It needs both the built prison and at least one
    // prisoner: 2 show it, and 0 hide it again below.
    city->updateBySecond();
    EXPECT_TRUE(spriteOf(city, 5)->getNameSprite()->getBubble()->isVisible());
    player->setPrisonerCount(0);
    city->updateBySecond();
    EXPECT_FALSE(spriteOf(city, 5)->getNameSprite()->getBubble()->isVisible());
}

}  // namespace
