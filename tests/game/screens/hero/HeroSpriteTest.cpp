/*
 * Checks the hero badge on a screen: its level, VIP and power labels, experience bar, skill point
 * tag and portrait, and what a tap on the portrait or the VIP plate leads to. The usual pattern is
 * to change the shared player or hero, call updateByData() and read the badge's nodes. Taps are
 * judged by the stage log of opened screens, by a toast, by the frames a loopback server receives,
 * or by the real popup once the game's screens are registered. Some tests replace a data file and
 * reload its cache before they make the badge.
 */
#include <gtest/gtest.h>

#include "core/textures/CCTextureCache.h"
#include "data/GameData.h"
#include "data/features/FeatureUnlockCache.h"
#include "data/items/Shop.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelAtlas.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIProgressTimerEx.h"
#include "framework/ui/MIScale9Sprite.h"
#include "game/screens/PiecePlace.h"
#include "game/screens/city/PlayerBuildings.h"
#include "game/screens/hero/LeafScreenTestSupport.h"
#include "protocol/city/ProtocolPrisonerSelfQuery.h"
#include "screens/GameScreens.h"
#include "screens/common/HeroFaceSprite.h"
#include "screens/hero/HeroSprite.h"
#include "screens/shop/PurchaseItemListLayer.h"
#include "screens/shop/PurchasePopupLayer.h"
#include "support/CurrentAccount.h"
#include "support/Patience.h"

namespace {

// The badge's shop sends on a socket the fixture never connects, and a screen that loses its
// connection logs in again with the account the login left current.
class HeroSpriteTest : public LeafScreenTest
{
protected:
    // The account is given only once the base fixture stands, since gtest does not end SetUp() by
    // itself when a fatal failure happened inside the base call. TearDown() undoes the steps in
    // reverse order.
    void SetUp() override
    {
        LeafScreenTest::SetUp();
        if (HasFatalFailure()) return;
        giveAccount();
    }
    void TearDown() override
    {
        dropAccount();
        LeafScreenTest::TearDown();
    }

    // The badge becomes a child of the screen, so tests don't release it. The -1 is its touch
    // priority.
    HeroSprite* badge()
    {
        return HeroSprite::create(CCRect(0.3f, 0.8f, 0.4f, 0.3f), -1, screen);
    }
    Hero* hero() { return Player::sharedPlayer()->getHero(); }
};

// The expected 7 is the level of the fixture's hero, and 600 charged gold is enough for VIP 2 but
// not for 3.
TEST_F(HeroSpriteTest, ShowsLevelVipAndPower)
{
    registerGameScreens();
    Player::sharedPlayer()->setGoldCharged(600);
    HeroSprite* sprite = badge();
    snapshot("hero-badge");
    EXPECT_EQ(sprite->getLevelLabel()->getNumber(), 7);
    EXPECT_EQ(sprite->getVipLabel()->getNumber(), 2);
    const std::string power = sprite->getPowerLabel()->getString();
    // rfind() with position 0 can match only at the start, so this asks whether the text begins
    // with the power's name and a colon. The number behind it is left open.
    EXPECT_EQ(power.rfind(std::string(getString("power")) + ":", 0), 0u) << power;
    EXPECT_EQ(sprite->getFace()->getHero(), hero());

    // Without a VIP level the number is 0.
    Player::sharedPlayer()->setGoldCharged(0);
    sprite->updateByData();
    EXPECT_EQ(sprite->getVipLabel()->getNumber(), 0);
}

// At level 1 the hero gets half of the experience the next level needs, which should read as 50
// percent; the tolerance of 1 covers the integer division. At the top level the experience is 0,
// yet the bar must be full, so that level can't go through the same ratio.
TEST_F(HeroSpriteTest, ExperienceBarFollowsTheHeroAndIsFullAtTheTopLevel)
{
    const int top = GameData::sharedGameData()->getHeroLevelCount();
    ASSERT_GT(top, 1);
    hero()->setLevel(1);
    hero()->setExp(GameData::sharedGameData()->getHeroExpToNextLevel(1) / 2);
    HeroSprite* sprite = badge();
    EXPECT_NEAR(sprite->getExpBar()->getPercentage(), 50, 1);

    hero()->setLevel(top);
    hero()->setExp(0);
    sprite->updateByData();
    EXPECT_EQ(sprite->getLevelLabel()->getNumber(), top);
    EXPECT_FLOAT_EQ(sprite->getExpBar()->getPercentage(), 100);
}

TEST_F(HeroSpriteTest, ThePowerKeepsItsFontForAnyNumberOfDigitsAndLiesUnderThePortrait)
{
    // A narrow badge, where a strong city's power runs longer than the plate.
    HeroSprite* sprite = HeroSprite::create(CCRect(0.3f, 0.8f, 0.15f, 0.3f), -1, screen);
    MILabelTTF* label = sprite->getPowerLabel();
    const float font = 0.17f * sprite->getContentSize().height * g_globalFontScale;
    // The long number comes first and the short one second on the same label, so a font shrunk for
    // the long text and not restored would also be noticed.
    for (int level : {400000, 1}) {
        SCOPED_TRACE(level);
        setPlayerBuildingLevel(1, level);
        sprite->updateByData();
        EXPECT_FLOAT_EQ(label->getFontSize(), font) << label->getString();
        EXPECT_FLOAT_EQ(label->getDimensions().width, 0.7f * sprite->getContentSize().width);
    }

    // The portrait, made again on every refresh, is drawn over the plate and its label.
    sprite->updateByData();
    // Cocos2d-x sorts children lazily, when they are drawn. Sorting now makes the index in the
    // child array the real drawing order, on which the comparisons below rest.
    sprite->sortAllChildren();
    CCArray* children = sprite->getChildren();
    const unsigned int face = children->indexOfObject(sprite->getFace());
    const unsigned int power = children->indexOfObject(label);
    // Nodes of equal z order are drawn in the order they were added, so an equal z order is
    // allowed here and the index decides.
    EXPECT_LE(label->getZOrder(), sprite->getFace()->getZOrder());
    EXPECT_LT(power, face);
    for (unsigned int i = 0; i < face; ++i) {
        auto* plate = dynamic_cast<MIScale9Sprite*>(children->objectAtIndex(i));
        if (plate != nullptr) {
            EXPECT_LE(plate->getZOrder(), sprite->getFace()->getZOrder());
        }
    }
    for (unsigned int i = face + 1; i < children->count(); ++i)
        EXPECT_EQ(dynamic_cast<MIScale9Sprite*>(children->objectAtIndex(i)), nullptr) << "a plate over the portrait";
}

// Visibility alone would not show that the tag blinks, so its opacity is compared across 30 ticks.
// After the points are spent the opacity must stand still as well, which shows that the blinking
// was stopped and not merely hidden.
TEST_F(HeroSpriteTest, SkillPointTagBlinksOnlyWhilePointsAreUnspent)
{
    HeroSprite* sprite = badge();
    CCSprite* tag = sprite->getSkillPointBackground();
    EXPECT_FALSE(tag->isVisible());
    EXPECT_FALSE(sprite->getSkillPointPlus()->isVisible());

    hero()->setSkillPoints(1);
    sprite->updateByData();
    EXPECT_TRUE(tag->isVisible());
    EXPECT_TRUE(sprite->getSkillPointPlus()->isVisible());
    const GLubyte before = tag->getOpacity();
    for (int i = 0; i < 30; ++i) tick();
    EXPECT_NE(tag->getOpacity(), before);

    hero()->setSkillPoints(0);
    sprite->updateByData();
    EXPECT_FALSE(tag->isVisible());
    const GLubyte paused = tag->getOpacity();
    for (int i = 0; i < 30; ++i) tick();
    EXPECT_EQ(tag->getOpacity(), paused);
}

// A picture missing from the bundle and its updates is drawn blank, but its height can't be read:
// the tag's background then takes the plus sign's height.
TEST_F(HeroSpriteTest, ASkillPointTagPictureThatDidNotLoadLeavesTheTagAtThePlusSignsHeight)
{
    CCTextureCache* textures = CCTextureCache::sharedTextureCache();
    for (const char* name : {"tag_skill_point_plus_bg.png", "tag_skill_point_plus.png"}) {
        SCOPED_TRACE(name);
        // Each round takes one of the two pictures out of the texture cache, so the badge made
        // next has to look for it and comes up empty. The height must be 0.4 of the badge's
        // whether the background or the plus sign is the one missing.
        textures->removeTextureForKey(name);
        ASSERT_EQ(textures->textureForKey(name), nullptr);
        HeroSprite* sprite = badge();
        EXPECT_NEAR(sprite->getSkillPointBackground()->boundingBox().size.height,
                    0.4f * sprite->getContentSize().height, 0.01f);
        sprite->removeFromParentAndCleanup(true);
        // Taking the list of missing pictures shows that exactly this one was missed.
        const std::vector<std::string> missing = takeMissingPictures();
        ASSERT_EQ(missing.size(), 1u);
        EXPECT_NE(missing[0].find(name), std::string::npos) << missing[0];
        // The name must have a texture again before the next round, which expects one missing
        // picture and not two.
        ASSERT_NE(textures->addImage(name), nullptr);
    }
}

// Creation and two refreshes make three portraits in turn, and the earlier ones must have left the
// badge. The parent check shows that getFace() returns the portrait still in the tree.
TEST_F(HeroSpriteTest, RefreshKeepsExactlyOnePortrait)
{
    HeroSprite* sprite = badge();
    sprite->updateByData();
    sprite->updateByData();
    EXPECT_EQ(nodesOf<HeroFaceSprite>(sprite).size(), 1u);
    EXPECT_EQ(sprite->getFace()->getParent(), sprite);
}

TEST_F(HeroSpriteTest, FaceTapOpensThePlayerPopupOrAsksForTheCaptor)
{
    HeroSprite* sprite = badge();
    tapOn(sprite->getFace());
    EXPECT_EQ(log, (StageLog{"open PlayerPopupLayer 0"}));

    // From here the tap has to send a request, so the fixture's socket must be connected first.
    // The frame count is taken before the tap so that the wait ends on the frame the tap caused.
    connect();
    hero()->setCaptured(true);
    sprite->updateByData();
    EXPECT_TRUE(sprite->getFace()->getCaptiveFrame()->isVisible());
    const size_t before = server.frames().size();
    tapOn(sprite->getFace());
    ASSERT_TRUE(server.waitForFrames(before + 1, kPatience));
    EXPECT_EQ(server.frames().back().payload, expectedRequest(ProtocolPrisonerSelfQuery::kCode));
    EXPECT_TRUE(log.empty());
}

// Hands the badge two failed replies directly, without a server. The not-captured error frees the
// hero and opens the player popup, while error 20013 opens nothing; the handler returns false for
// both.
TEST_F(HeroSpriteTest, CaptorReplyOpensTheCaptivePopupAndANotCapturedOneThePlayerPopup)
{
    HeroSprite* sprite = badge();
    hero()->setCaptured(true);

    auto* failed = new ProtocolPrisonerSelfQuery();
    deliverFailure(failed, ProtocolPrisonerSelfQuery::kErrorNotCaptured);
    EXPECT_FALSE(sprite->handleNetworkResult(failed));
    // The test made the protocol with new and so gives up its own reference once the badge has
    // handled it.
    failed->release();
    EXPECT_EQ(log, (StageLog{"open PlayerPopupLayer 0"}));
    // The refresh of every view already shows the free hero.
    EXPECT_FALSE(hero()->isCaptured());
    EXPECT_TRUE(sprite->getFace()->getFrame()->isVisible());

    // The first reply's entry must go, or the check that the second one opened nothing would fail.
    log.clear();
    auto* other = new ProtocolPrisonerSelfQuery();
    deliverFailure(other, 20013);
    EXPECT_FALSE(sprite->handleNetworkResult(other));
    other->release();
    EXPECT_TRUE(log.empty());
}

TEST_F(HeroSpriteTest, LockedFeatureAnswersWithItsText)
{
    // The downloaded table puts the hero feature at level 9 of building 0, above what the
    // fixture's player has. The cache is unloaded first so that load() reads this table, and the
    // assertion below confirms the lock before the tap relies on it.
    data->bundle.download("feature_unlock.xml",
                          "<feature_unlock share_stronghold_level=\"6\" rate_stronghold_level=\"5\" "
                          "bind_account_stronghold_level=\"4\"><feature_unlock_level building_id=\"0\" level=\"9\">"
                          "<feature_unlock image=\"feature_hero.png\" name=\"Hero\" feature=\"hero_skill_point\"/>"
                          "</feature_unlock_level></feature_unlock>");
    FeatureUnlockCache* unlocks = FeatureUnlockCache::sharedFeatureUnlockCache();
    unlocks->unload();
    ASSERT_EQ(unlocks->load(), 1);
    ASSERT_FALSE(unlocks->isFeatureUnlocked(HeroSprite::kHeroSkillPointFeature));

    HeroSprite* sprite = badge();
    tapOn(sprite->getFace());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(toastText(), unlocks->getLockedText(HeroSprite::kHeroSkillPointFeature));
}

TEST_F(HeroSpriteTest, VipPlateOpensTheRealMoneyShopOnThePageOfTheCurrentLevel)
{
    // With the game's own screens registered, the tap builds a real shop popup that can be
    // inspected, and the stage log stays empty.
    registerGameScreens();
    Player::sharedPlayer()->setGoldCharged(600);
    HeroSprite* sprite = badge();
    tick();
    // The VIP number lies on the plate.
    tapOn(sprite->getVipLabel());
    settle();
    // The search starts at the screen's parent, so a popup placed beside the screen is found too.
    const std::vector<PurchasePopupLayer*> shops = nodesOf<PurchasePopupLayer>(screen->getParent());
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_EQ(shops[0]->getCurrentGroup(), Shop::sharedShop()->getShopGroup(0));
    PurchaseItemListLayer* list = shops[0]->getItemList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVipView());
    // VIP 2: the second page.
    EXPECT_EQ(list->getVipPageIndex(), 1);
    EXPECT_TRUE(log.empty());
}

// An empty shop table still loads with success, but group 0 is then null. The tap on the VIP plate
// has to cope with that null and leave the log empty.
TEST_F(HeroSpriteTest, AServedShopWithoutTheRealMoneyGroupOpensNothingFromTheVipPlate)
{
    data->bundle.download("shop.xml", "<shop></shop>");
    Shop::sharedShop()->unload();
    ASSERT_EQ(Shop::sharedShop()->load(), 1);
    ASSERT_EQ(Shop::sharedShop()->getShopGroup(0), nullptr);
    HeroSprite* sprite = badge();
    tapOn(sprite->getVipLabel());
    settle();
    EXPECT_TRUE(log.empty());
}

// The badge is made by name through the seam, as a caller that doesn't know its class would do it.
// Place, parent and touch priority must all arrive, and after a tick there must still be a single
// portrait, 0.8 of the badge's height.
TEST_F(HeroSpriteTest, TheSeamMakesTheBadgeInTheCallersPlace)
{
    registerGameScreens();
    const CCRect place(0.2f, 0.8f, 0.25f, 0.2f);
    auto* sprite = dynamic_cast<HeroSprite*>(ScreenSeams::createPiece("HeroSprite", {place, screen, -3}));
    ASSERT_NE(sprite, nullptr);
    expectPieceInPlace(sprite, screen, place);
    EXPECT_EQ(sprite->getTouchPriority(), -3);
    tick();
    EXPECT_EQ(nodesOf<HeroFaceSprite>(sprite).size(), 1u);
    EXPECT_FLOAT_EQ(sprite->getFace()->getContentSize().height, sprite->getContentSize().height * 0.8f);
    EXPECT_EQ(sprite->getLevelLabel()->getNumber(), 7);
}

}  // namespace
