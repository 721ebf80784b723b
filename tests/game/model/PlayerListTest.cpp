/*
 * Runs the readers for bookmarks, prisoner summaries, gear with gems and alliance wars on
 * hand-written bytes and checks the objects they build. Where truncated data is tried, each
 * shorter prefix of a valid message must be refused, and a refused bookmark or war list must leave
 * the earlier one as it was. The read() helper also checks that a successful read uses the buffer
 * up to its last byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/Effect.h"
#include "data/gear/GearData.h"
#include "game/data/SampleGameData.h"
#include "game/model/ModelTestSupport.h"
#include "model/Hero.h"
#include "model/alliance/Alliance.h"
#include "model/army/TroopArmy.h"
#include "model/map/WorldMapBookmark.h"

namespace {

// Wire form of a player summary in which only the id and name vary; no check here looks at the
// other values.
Wire summary(int64_t id, const std::string& name)
{
    return Wire().i64(id).i32(0).str(name).str("").i32(0).i32(1).i32(2).i32(0).i32(0).i32(0);
}

// Turns a null string into a visible marker, so a missing name fails the comparison instead of
// crashing the test.
std::string text(CCString* s)
{
    return s != nullptr ? s->getCString() : "<null>";
}

// The lists and summaries that replies resend apart from the player record.
class PlayerListTest : public ModelTest
{
protected:
    // The sample tables are a member and so are built before this body runs, which lets a failed
    // load show here first.
    PlayerListTest()
    {
        EXPECT_FALSE(data.failed);
        player = installPlayer();
        player->setPlayerId(9);
    }

    // A cut shortens the buffer to that many bytes. Only a successful read has to leave nothing
    // over, since a refused one may stop anywhere.
    template <class Read>
    bool read(const Wire& wire, Read read, size_t cut = SIZE_MAX)
    {
        MISocketBuffer* buffer = wire.buffer(cut);
        const bool whole = read(buffer);
        if (whole) {
            EXPECT_EQ(buffer->getRemaining(), 0);
        }
        buffer->release();
        return whole;
    }

    // Joins the names in list order, so that one comparison covers content, order and length.
    std::string bookmarkNames() const
    {
        std::string names;
        CCArray* list = player->getBookmarks();
        for (unsigned int i = 0; i < list->count(); ++i)
            names += text(static_cast<WorldMapBookmark*>(list->objectAtIndex(i))->getName()) + ";";
        return names;
    }

    SampleGameData data;
    Player* player = nullptr;
};

TEST_F(PlayerListTest, BookmarksAreReplacedWholeAndRemovedByPlace)
{
    const Wire marks = Wire().i32(3).str("Home").i32(1).i32(2).str("Mine").i32(5).i32(6).str("Again").i32(5).i32(6);
    auto readMarks = [this](MISocketBuffer* b) { return player->readBookmarks(b); };
    ASSERT_TRUE(read(marks, readMarks));
    EXPECT_EQ(bookmarkNames(), "Home;Mine;Again;");
    const Wire lost = Wire().i32(1).str("Lost").i32(0).i32(0);
    for (size_t cut = 0; cut < lost.size(); ++cut) EXPECT_FALSE(read(lost, readMarks, cut));
    // A count far beyond the data is refused too, and the old names survive all these attempts:
    // the list is replaced only by a complete reply.
    EXPECT_FALSE(read(Wire().i32(0x7fffffff).str("Lost").i32(0).i32(0), readMarks));
    EXPECT_EQ(bookmarkNames(), "Home;Mine;Again;");

    // Mine and Again lie at the same place, and only the first match goes.
    player->removeBookmark(5, 6);
    EXPECT_EQ(bookmarkNames(), "Home;Again;");
    // The same two numbers swapped are another place, so nothing is removed.
    player->removeBookmark(6, 5);
    EXPECT_EQ(bookmarkNames(), "Home;Again;");
}

TEST_F(PlayerListTest, PrisonerSummaryCarriesTheAllianceAndTheFullHero)
{
    const Wire prisoner = Wire().i64(31).i32(0).str("Captive").str("").i32(4).i32(8).i32(9).str("Clan")
                              .i32(3).i32(1).i64(60000).i32(17).i64(1234).i32(5);
    for (size_t cut = 0; cut < prisoner.size(); ++cut) {
        MISocketBuffer* buffer = prisoner.buffer(cut);
        EXPECT_EQ(Player::createPrisonerSummary(buffer), nullptr);
        buffer->release();
    }
    MISocketBuffer* buffer = prisoner.buffer();
    Player* summary = Player::createPrisonerSummary(buffer);
    buffer->release();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->getPlayerId(), 31);
    EXPECT_EQ(text(summary->getName()), "Captive");
    // The wire gives the row before the column: 8, then 9.
    EXPECT_EQ(summary->getCityY(), 8);
    EXPECT_EQ(summary->getCityX(), 9);
    EXPECT_EQ(text(summary->getAllianceName()), "Clan");
    ASSERT_NE(summary->getHero(), nullptr);
    EXPECT_EQ(summary->getHero()->getLevel(), 17);
    EXPECT_TRUE(summary->getHero()->isCaptured());
    // The wire holds the time since the capture, 60000 ms, which becomes an absolute moment.
    EXPECT_EQ(summary->getHero()->getCaptureTime(), now() - 60000);
    EXPECT_EQ(summary->getHero()->getSkillPoints(), 5);
    summary->release();
}

TEST_F(PlayerListTest, GemsSetInEquippedGearAddToTheGearTotal)
{
    const int32_t attack = Effect::typeFromName("troop_attack");
    // Gear 1 (a weapon) with gems 2000 (+25) and 2001 (+50), equipped; a second with a gem, not.
    const Wire gears = Wire().i32(2).i32(71).i32(2000).i32(2001).i32(0).i32(1).i32(3).i32(-1).i32(1)
                           .i32(72).i32(2002).i32(0).i32(0).i32(1).i32(3).i32(-1).i32(0);
    ASSERT_TRUE(read(gears, [this](MISocketBuffer* b) { return player->readGears(b); }));
    GearData* worn = player->getGear(71);
    ASSERT_NE(worn, nullptr);
    ASSERT_GT(worn->getEffectValue(attack), 0);
    // The two gems of gear 71 add 25 + 50 = 75. Gear 72 is not equipped, so neither it nor its gem
    // counts.
    EXPECT_EQ(player->getGearEffectValue(attack), worn->getEffectValue(attack) + 75);
}

TEST_F(PlayerListTest, AllianceWarsListTheDefenceTheOwnedAndTheIncomingArmies)
{
    Alliance* alliance = Alliance::create();
    // Placeholder; one army with owner (kind 4) and one without (kind 5); one incoming (kind 4).
    const Wire wars = Wire().i32(1).i32(2).i32(3).i32(3).i32(4).i32(1).add(summary(12, "Ally")).i32(1).i32(1).i32(5).i32(0)
                          .i32(1).i32(6).i32(6).i32(4);
    auto readWars = [alliance](MISocketBuffer* b) { return alliance->readWars(b); };
    // The reply is a 1 for the placeholder, a count of 2 armies, each with an owner flag that a
    // summary follows when it is 1, then a count of 1 incoming army without such a flag.
    ASSERT_TRUE(read(wars, readWars));
    CCArray* list = alliance->getWars();
    ASSERT_EQ(list->count(), 4u);
    auto army = [list](unsigned int i) { return static_cast<TroopArmy*>(list->objectAtIndex(i)); };
    EXPECT_EQ(army(0)->getLocationKind(), 5);
    EXPECT_FALSE(army(0)->isIncoming());
    EXPECT_EQ(text(army(1)->getListOwner()->getName()), "Ally");
    EXPECT_FALSE(army(1)->isIncoming());
    EXPECT_EQ(army(2)->getListOwner(), nullptr);
    EXPECT_EQ(army(3)->getTotalAmount(), 6);
    EXPECT_TRUE(army(3)->isIncoming());

    const Wire small = Wire().i32(0).i32(1).i32(1).i32(1).i32(4).i32(0).i32(0);
    for (size_t cut = 0; cut < small.size(); ++cut) EXPECT_FALSE(read(small, readWars, cut));
    // A count the data cannot fill and a negative count are both refused, and the four armies read
    // before stay listed.
    EXPECT_FALSE(read(Wire().i32(0).i32(0x7fffffff).i32(1).i32(1).i32(4).i32(0), readWars));
    EXPECT_FALSE(read(Wire().i32(0).i32(-5).i32(0x7ffffff0), readWars));
    EXPECT_EQ(list->count(), 4u);
    alliance->release();
}

}  // namespace
