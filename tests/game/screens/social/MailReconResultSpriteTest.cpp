/*
 * Scouting reports are decoded from wire records and checked in two layers: the cell that shows
 * one troop group, and the report sprite that arranges such cells in sections. report() writes the
 * record and lets a type 13 mail read it, unit() makes a single group for a cell, and show() puts
 * the report into a box on the screen. The report is then judged by its texts and by the positions
 * of its nodes. Objects made by report() and unit() stay referenced by the fixture until TearDown,
 * so they outlast the checks on the sprites that show them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "data/troops/Troop.h"
#include "data/troops/TroopCache.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/RewardSprite.h"
#include "game/screens/PiecePlace.h"
#include "game/screens/hero/LeafScreenTestSupport.h"
#include "model/army/TroopMarchUnit.h"
#include "model/mail/Mail.h"
#include "model/mail/MailReconResult.h"
#include "model/mail/ReconResult.h"
#include "screens/GameScreens.h"
#include "screens/main/GameHooks.h"
#include "screens/social/MailReconResultSprite.h"
#include "screens/social/ReconUnitSprite.h"

namespace {

// The id of the scouted player. Groups with this owner are the city's own troops and traps, while
// a group with another owner counts as a reinforcement.
constexpr int64_t kTarget = 40;

// A player summary on the wire.
Wire summary(int64_t id, const std::string& name)
{
    return Wire().i64(id).i32(0).str(name).str("").i32(0).i32(1).i32(2).i32(0).i32(0).i32(0);
}

// One troop group of a report. It names no section: that follows from owner and troop, so troop 6
// of the target is listed as a trap and a group owned by 77 as a reinforcement.
struct Unit
{
    int64_t owner;
    std::string ownerName;
    int32_t troop;
    int32_t count;
};

class ReconScreenTest : public LeafScreenTest
{
protected:
    void TearDown() override
    {
        for (CCObject* object : owned) object->release();
        LeafScreenTest::TearDown();
    }

    // A scouting report mail decoded from its wire record.
    MailReconResult* report(int32_t row, int32_t column,
                            const std::vector<std::pair<int32_t, int64_t>>& resources,
                            const std::vector<Unit>& units)
    {
        Wire wire;
        // The fields common to mails come first; the place, the scouted player, the resources and
        // the groups follow in this fixed order.
        wire.i64(9).i32(0).str("").str("").i64(123456).i32(3);
        wire.i32(row).i32(column).add(summary(kTarget, "Gerd"));
        // Each list is preceded by its length, so the number of records appended after it has to
        // agree or the rest of the buffer is read wrongly.
        wire.i32(static_cast<int32_t>(resources.size()));
        for (const auto& [property, amount] : resources) wire.i32(1).i32(property).i64(amount);
        wire.i32(static_cast<int32_t>(units.size()));
        for (const Unit& unit : units)
            wire.i64(unit.owner).str(unit.ownerName).i32(unit.troop).i32(unit.count);
        Mail* mail = Mail::createByType(13);
        MISocketBuffer* buffer = wire.buffer();
        EXPECT_TRUE(mail->readDetail(buffer));
        buffer->release();
        owned.push_back(mail);
        return static_cast<MailReconResult*>(mail);
    }

    // The fixture takes over the reference that create() returns, so a caller must not release the
    // unit itself.
    TroopMarchUnit* unit(int32_t troop, int32_t count)
    {
        TroopMarchUnit* made = TroopMarchUnit::create();
        made->setTroop(TroopCache::sharedTroopCache()->getTroop(troop));
        made->setCount(count);
        owned.push_back(made);
        return made;
    }

    // Report sprite in a scroll-view sized box on the screen.
    MailReconResultSprite* show(MailReconResult* mail)
    {
        auto* box = new CCNode();
        box->setContentSize(CCSize(kWidth * 0.8f, kHeight * 0.8f));
        screen->addChild(box);
        // The screen holds the box after addChild, so the reference from new can be dropped at
        // once and the box goes away with the screen.
        box->release();
        MailReconResultSprite* sprite =
            MailReconResultSprite::create(mail, CCRect(0.5f, 0.5f, 1, 1), 0.05f, box);
        // The box is passed to create() for the layout, yet the sprite still has to be added to it
        // here.
        box->addChild(sprite);
        return sprite;
    }

    static std::vector<ReconUnitSprite*> cells(CCNode* node) { return nodesOf<ReconUnitSprite>(node); }
    // Top edge of the node's label with the text, in the node's points; -1 when none.
    static float topOf(CCNode* node, const std::string& text)
    {
        for (CCLabelTTF* label : nodesOf<CCLabelTTF>(node)) {
            // Only direct children count, because boundingBox() is given in the parent's
            // coordinates and the height of a deeper label could not be compared with the others.
            if (label->getParent() == node && text == label->getString())
                return label->boundingBox().getMaxY();
        }
        return -1;
    }

    std::vector<CCObject*> owned;
};

// One cell goes from empty to filled and back to empty, since a cell that is reused must not keep
// anything of the group it showed before.
TEST_F(ReconScreenTest, CellShowsPictureFrameAndCountAndEmptiesAgain)
{
    ReconUnitSprite* cell = ReconUnitSprite::create(nullptr, false, CCRect(0.5f, 0.5f, 0.4f, 0.15f), screen);
    EXPECT_FALSE(cell->getFrame()->isVisible());
    EXPECT_FALSE(cell->getCountLabel()->isVisible());
    EXPECT_EQ(cell->getPicture(), nullptr);

    cell->setTroopEntry(unit(1, 250));
    snapshot("recon-unit-cell");
    EXPECT_TRUE(cell->getFrame()->isVisible());
    ASSERT_NE(cell->getPicture(), nullptr);
    EXPECT_EQ(std::string(cell->getCountLabel()->getString()), std::string(getString("size")) + ":250");
    // Updating twice with the same entry must replace the picture and not stack a second one on
    // it, hence the single swordsman sprite expected next.
    cell->updateByData();
    cell->updateByData();
    EXPECT_EQ(spritesWith(cell, "swordsman.png").size(), 1u);

    // The three channels differ, so a blue of 3 shows that the label took this colour.
    cell->setTextColor(ccColor3B{1, 2, 3});
    EXPECT_EQ(cell->getCountLabel()->getColor().b, 3);

    cell->setTroopEntry(nullptr);
    EXPECT_FALSE(cell->getFrame()->isVisible());
    EXPECT_FALSE(cell->getCountLabel()->isVisible());
    EXPECT_EQ(spritesWith(cell, "swordsman.png").size(), 0u);
}

TEST_F(ReconScreenTest, CellOfATroopTheDataLacksShowsNoPicture)
{
    // Troop 99 is not in the table (the ram, whose picture the tests once lacked, is drawn with the
    // theme's now).
    ReconUnitSprite* cell = ReconUnitSprite::create(unit(99, 3), true, CCRect(0.5f, 0.5f, 0.4f, 0.15f), screen);
    EXPECT_EQ(cell->getPicture(), nullptr);
    // The count does not depend on the picture, so a group of an unknown troop is still reported
    // with its number.
    EXPECT_TRUE(cell->getCountLabel()->isVisible());
}

TEST_F(ReconScreenTest, ReportShowsTheFourSectionsFromADecodedReport)
{
    // Five defending groups, one trap, one reinforcement of another player.
    MailReconResult* mail = report(5, 6, {{800001, 1200}, {800003, 40}},
                                   {{kTarget, "Gerd", 1, 10},
                                    {kTarget, "Gerd", 4, 20},
                                    {kTarget, "Gerd", 1, 30},
                                    {kTarget, "Gerd", 4, 40},
                                    {kTarget, "Gerd", 1, 50},
                                    {kTarget, "Gerd", 6, 7},
                                    {77, "Hild", 4, 9}});
    MailReconResultSprite* sprite = show(mail);
    snapshot("mail-recon-report");

    // The place is shown column first: row 5 and column 6 become X:6,Y:5.
    EXPECT_TRUE(shows(sprite, "Gerd (X:6,Y:5)"));
    const std::string size = getString("size");
    // Each section gives the sum of its groups: 10 + 20 + 30 + 40 + 50 = 150 defenders, 7 traps
    // and 9 helpers.
    for (const std::string& line : {size + ":150", size + ":7", size + ":9"})
        EXPECT_TRUE(shows(sprite, line)) << line;
    for (const char* banner : {"resource", "city_defence_troop", "city_defence_trap", "reinforcement"})
        EXPECT_TRUE(shows(sprite, getString(banner))) << banner;
    EXPECT_EQ(nodesOf<RewardSprite>(sprite).size(), 2u);

    // Banners in order from the top.
    const float resources = topOf(sprite, getString("resource"));
    const float troops = topOf(sprite, getString("city_defence_troop"));
    const float traps = topOf(sprite, getString("city_defence_trap"));
    const float helpers = topOf(sprite, getString("reinforcement"));
    // The y axis points upwards, so a section further up the report has the greater value.
    EXPECT_GT(resources, troops);
    EXPECT_GT(troops, traps);
    EXPECT_GT(traps, helpers);

    // Five groups in rows of two, two and one, the last one on the left; only reinforcements
    // name their owner.
    std::vector<ReconUnitSprite*> all = cells(sprite);
    // Five defending groups, one trap and one reinforcement make seven cells. The indices below
    // rely on the cells being found in that order.
    ASSERT_EQ(all.size(), 7u);
    const float width = sprite->getContentSize().width;
    EXPECT_FLOAT_EQ(all[0]->getPositionY(), all[1]->getPositionY());
    EXPECT_GT(all[1]->getPositionY(), all[2]->getPositionY());
    // Cells are centred at a quarter and three quarters of the width. The fifth group is alone in
    // its row and takes the left place instead of the middle.
    EXPECT_FLOAT_EQ(all[4]->getPositionX(), 0.25f * width);
    EXPECT_FLOAT_EQ(all[1]->getPositionX(), 0.75f * width);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(all[i]->getOwnerLabel(), nullptr) << i;
    ASSERT_NE(all[6]->getOwnerLabel(), nullptr);
    EXPECT_STREQ(all[6]->getOwnerLabel()->getString(), "Hild");
}

// A row and column of -1 mean the wonder, whose name replaces the coordinates in the title. Empty
// lists must leave the sections standing.
TEST_F(ReconScreenTest, ReportOfTheWonderWithoutContentStillShowsEmptySectionsAndGrows)
{
    MailReconResult* mail = report(-1, -1, {}, {});
    MailReconResultSprite* sprite = show(mail);
    snapshot("mail-recon-report-empty");
    EXPECT_TRUE(shows(sprite, std::string("Gerd (") + getString("wonder") + ")"));
    const std::string zero = std::string(getString("size")) + ":0";
    const std::vector<std::string> texts = textsOf(sprite);
    // The three zero sums belong to troops, traps and reinforcements; the resource section has no
    // such line.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), zero), 3);

    // The sections no longer fit: the sprite grew and the title still touches its top.
    const float height = sprite->getContentSize().height;
    EXPECT_GT(height, sprite->getInitialHeight());
    const std::string title = std::string("Gerd (") + getString("wonder") + ")";
    // When the sprite grows, its children have to move up with the new height; otherwise the title
    // would stay where the old top was.
    EXPECT_NEAR(topOf(sprite, title), height, 1.0f);
    // The last sections must fit as well: no direct child may reach below the sprite's lower edge,
    // with one point allowed for rounding.
    for (CCNode* child : nodesOf<CCNode>(sprite)) {
        if (child->getParent() == sprite) {
            EXPECT_GE(child->boundingBox().getMinY(), -1.0f);
        }
    }
}

TEST_F(ReconScreenTest, SeamCellIsMadeInPlaceWithOrWithoutItsOwnerLine)
{
    // Pieces are created by name through the seams, so the game's screens have to be registered
    // before createPiece() can find this one.
    registerGameScreens();
    TroopMarchUnit* unit = TroopMarchUnit::create();
    unit->setTroop(TroopCache::sharedTroopCache()->getTroop(4));
    unit->setCount(33);
    const CCRect place(0.3f, 0.4f, 0.4f, 0.2f);
    // The same number is passed to createPiece() as its argument, where 0 asks for a cell without
    // the owner line and 1 for one with it.
    for (int32_t showOwner : {0, 1}) {
        SCOPED_TRACE(showOwner);
        auto* cell = dynamic_cast<ReconUnitSprite*>(
            ScreenSeams::createPiece("ReconUnitSprite", {place, screen, 0}, showOwner, unit));
        ASSERT_NE(cell, nullptr);
        expectPieceInPlace(cell, screen, place);
        EXPECT_EQ(std::string(cell->getCountLabel()->getString()), std::string(getString("size")) + ":33");
        EXPECT_EQ(cell->getOwnerLabel() != nullptr, showOwner == 1);
        // Its placer empties it through the shared cell interface.
        dynamic_cast<TroopCell*>(static_cast<CCNode*>(cell))->setTroopEntry(nullptr);
        EXPECT_FALSE(cell->getFrame()->isVisible());
    }
    // This unit was made directly and not through unit(), so it is not in the fixture's list and
    // has to be released here.
    unit->release();
    tick();
}

}  // namespace
