/*
 * Checks the card that shows one player: its portrait, level, name, VIP tag and alliance line. The
 * fixture builds players and keeps them until teardown, while the tests put a card on the
 * inherited screen and read its child nodes back. They cover creation with and without a player,
 * changing the player on a live card, and creation by name through the screen seams, which needs
 * the game screens registered first. Since the fixture stores players in creation order, a test
 * can compare what the card holds with the very objects it was given.
 */
#include <gtest/gtest.h>

#include "framework/ui/MILabelAtlas.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "game/screens/PiecePlace.h"
#include "game/screens/hero/LeafScreenTestSupport.h"
#include "screens/GameScreens.h"
#include "screens/common/HeroFaceSprite.h"
#include "screens/social/PlayerSprite.h"

namespace {

class PlayerSpriteTest : public LeafScreenTest
{
protected:
    // A player as a summary would carry it, owned by the test.
    Player* player(const char* name, int32_t goldCharged, const char* alliance, int32_t level)
    {
        Player* made = Player::create();
        made->setName(CCString::create(name));
        made->setGoldCharged(goldCharged);
        // A null alliance skips the setter, so the player keeps whatever alliance name create()
        // left it with.
        if (alliance != nullptr) made->setAllianceName(CCString::create(alliance));
        Hero* hero = Hero::create();
        hero->setId(3);
        hero->setLevel(level);
        made->setHero(hero);
        // The reference from create() is given up here, so only the player itself is left for
        // TearDown to release.
        hero->release();
        players.push_back(made);
        return made;
    }

    void TearDown() override
    {
        for (Player* made : players) made->release();
        LeafScreenTest::TearDown();
    }

    // The bounding box is in the parent's coordinates, so two edges compare only between nodes
    // under the same parent; unlike the position, the edge doesn't depend on the anchor point.
    float leftEdge(CCNode* node) { return node->boundingBox().getMinX(); }

    std::vector<Player*> players;
};

TEST_F(PlayerSpriteTest, ShowsPortraitLevelNameVipAndAlliance)
{
    PlayerSprite* card =
        PlayerSprite::create(player("Brunhild", 600, "Iron Pact", 12), CCRect(0.5f, 0.5f, 0.6f, 0.25f), 0, screen);
    snapshot("player-card");
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->getLevelLabel()->getNumber(), 12);
    EXPECT_STREQ(card->getNameLabel()->getString(), "Brunhild");
    EXPECT_TRUE(card->getVipTag()->isVisible());
    EXPECT_TRUE(card->getVipLabel()->isVisible());
    // 600 gold charged gives VIP 2, whereas the next test's 0 gold hides both the tag and the
    // number.
    EXPECT_EQ(card->getVipLabel()->getNumber(), 2);
    EXPECT_EQ(std::string(card->getAllianceLabel()->getString()), std::string(getString("alliance")) + ":Iron Pact");
    ASSERT_NE(card->getFace(), nullptr);
    EXPECT_EQ(card->getFace()->getHero(), players[0]->getHero());
}

TEST_F(PlayerSpriteTest, NoVipNoTagAndNoAllianceAnEmptyLine)
{
    PlayerSprite* card =
        PlayerSprite::create(player("Cato", 0, nullptr, 1), CCRect(0.5f, 0.5f, 0.6f, 0.25f), 0, screen);
    EXPECT_FALSE(card->getVipTag()->isVisible());
    EXPECT_FALSE(card->getVipLabel()->isVisible());
    // The caption and its colon stay even when no alliance follows them.
    EXPECT_EQ(std::string(card->getAllianceLabel()->getString()), std::string(getString("alliance")) + ":");
}

TEST_F(PlayerSpriteTest, NullPlayerHidesTheCardAndSettingOneShowsIt)
{
    PlayerSprite* card = PlayerSprite::create(nullptr, CCRect(0.5f, 0.5f, 0.6f, 0.25f), 0, screen);
    EXPECT_FALSE(card->isVisible());
    card->setPlayer(player("Dido", 100, "A", 3));
    EXPECT_TRUE(card->isVisible());
    // Creating the card with null added nothing to the list, so Dido is entry 0.
    EXPECT_EQ(card->getPlayer(), players[0]);
    card->setPlayer(nullptr);
    EXPECT_FALSE(card->isVisible());
}

TEST_F(PlayerSpriteTest, SwitchingPlayersKeepsTheNameEdgeMovesTheTagAndLeaksNothing)
{
    PlayerSprite* card =
        PlayerSprite::create(player("Ed", 600, "A", 3), CCRect(0.5f, 0.5f, 0.6f, 0.25f), 0, screen);
    const float nameLeft = leftEdge(card->getNameLabel());
    const float shortTag = card->getVipTag()->getPositionX();
    const float shortWidth = card->getNameLabel()->boundingBox().size.width;

    card->setPlayer(player("Ermengarde of the Long Name", 600, "A", 3));
    EXPECT_FLOAT_EQ(leftEdge(card->getNameLabel()), nameLeft);
    // The name is as wide as its text, and the tag starts where it ends.
    EXPECT_GT(card->getNameLabel()->boundingBox().size.width, shortWidth);
    EXPECT_NEAR(leftEdge(card->getVipTag()), card->getNameLabel()->boundingBox().getMaxX(), 1.0f);
    EXPECT_GT(card->getVipTag()->getPositionX(), shortTag);
    EXPECT_GT(card->getVipLabel()->getPositionX(), card->getVipTag()->getPositionX());

    card->refresh();
    card->refresh();
    // Refreshing twice with the same player must leave one portrait, not stack a new one each
    // time.
    EXPECT_EQ(nodesOf<HeroFaceSprite>(card).size(), 1u);

    // Switching back and forth leaves the card's node count where it was, and the old
    // portrait is held by nobody but the test.
    Player* a = players[0];
    Player* b = players[1];
    tick();
    const size_t nodes = nodesOf<CCNode>(card).size();
    HeroFaceSprite* old = card->getFace();
    // This extra reference keeps the first portrait alive after the card drops it, so its count
    // and parent can still be read below.
    old->retain();
    // The card shows b when the loop starts, so each of the 20 calls really switches; the last
    // one, i = 19, ends on b again, which makes the two node counts comparable.
    for (int i = 0; i < 20; ++i) card->setPlayer(i % 2 == 0 ? a : b);
    tick();
    EXPECT_EQ(nodesOf<CCNode>(card).size(), nodes);
    // The one reference left is the retain above; a higher count would mean something still holds
    // the old portrait.
    EXPECT_EQ(old->retainCount(), 1u);
    EXPECT_EQ(old->getParent(), nullptr);
    old->release();
}

TEST_F(PlayerSpriteTest, SeamCardShowsTheGivenPlayerInTheCallersPlaceAndTouchPriority)
{
    registerGameScreens();
    const CCRect place(0.5f, 0.6f, 0.4f, 0.2f);
    auto* card = dynamic_cast<PlayerSprite*>(
        ScreenSeams::createPiece("PlayerSprite", {place, screen, -7}, 0, player("Fay", 0, "B", 4)));
    // The cast also gives null if the seam returned another type of node.
    ASSERT_NE(card, nullptr);
    expectPieceInPlace(card, screen, place);
    EXPECT_EQ(card->getTouchPriority(), -7);
    EXPECT_STREQ(card->getNameLabel()->getString(), "Fay");
    tick();
}

}  // namespace
