/*
 * Battle reports are written as wire records, decoded by a type 12 mail and then checked for the
 * sentence, stamps, bonus lines and rewards they produce. side() turns a Side into bytes, and
 * report() joins two of them with the battle's place, the spoils and the capture flag before the
 * mail reads the whole buffer. Some tests call the sprite's static functions on the decoded mail;
 * others build the sprite, alone or inside the detail popup, and search its nodes. The record is
 * positional, so values must be appended in the order in which readDetail consumes them. Decoded
 * mails stay in the fixture's list until TearDown releases them.
 */
#include <gtest/gtest.h>

#include "framework/MISafeFormat.h"
#include "framework/ui/MIScrollView.h"
#include "framework/ui/RewardSprite.h"
#include "game/screens/social/MailScreenTestSupport.h"
#include "model/mail/CombatResult.h"
#include "model/mail/MailCombatResult.h"
#include "model/rewards/Reward.h"
#include "screens/social/MailCombatResultSprite.h"
#include "screens/social/MailDetailPopupLayer.h"

using namespace MailRecords;

namespace {

// One army of a battle, filled by aggregate initialisation in the order name, total, wounded,
// dead, bonuses. The defaults leave 100 - 10 - 5 = 85 troops standing, so a Side given only a name
// has not lost everything.
struct Side
{
    std::string name;
    int32_t total = 100;
    int32_t wounded = 10;
    int32_t dead = 5;
    // Thirteen zeros, indexed as side() writes them: 0 to 2 go before the extra value and 3 to 12
    // after it. The round parentheses matter, because braces would make a vector of the two
    // numbers 13 and 0.
    std::vector<int32_t> bonuses = std::vector<int32_t>(13, 0);
};

// One side: flag, player, side value, the twenty counters in the model's order, experience.
Wire side(const Side& s, int32_t row, int32_t column)
{
    Wire wire;
    // Ada gets player id 1 and any other name gets 2, so the two sides of a report have different
    // ids only when exactly one of them is called Ada.
    wire.i32(1).add(summary(s.name == "Ada" ? 1 : 2, s.name, 0, 5, row, column)).i64(0);
    wire.i32(s.total).i32(s.wounded).i32(s.dead).i32(20).i32(3);
    // Troop attack, defence and health, the extra value, then the ten troop-kind and trap bonuses.
    wire.i32(s.bonuses[0]).i32(s.bonuses[1]).i32(s.bonuses[2]).i32(0);
    for (size_t i = 3; i < 13; ++i) wire.i32(s.bonuses[i]);
    // The closing zero is the twentieth counter, after five for the troops, four up to the extra
    // value and ten from the loop. The 64-bit 40 behind it is the experience.
    return wire.i32(0).i64(40);
}

class MailCombatResultSpriteTest : public MailScreenTest
{
protected:
    void TearDown() override
    {
        for (CCObject* object : owned) object->release();
        MailScreenTest::TearDown();
    }

    // The content string tells how the reader took part: "0" for one who was attacked, "1,12" for
    // one who attacked, with 12 as the second value of the sentence. The body carries the
    // attacker's spoils before the defender's single reward, and the attacker's side before the
    // defender's. Row and column of -1 stand for the wonder instead of a place on the map.
    MailCombatResult* report(const std::string& content, int32_t row, int32_t column, const Side& attacker,
                             const Side& defender, bool captured, int32_t attackerSpoils = 1)
    {
        Wire body;
        body.i64(5).i32(row).i32(column);
        body.i32(attackerSpoils);
        // The amounts rise by one from 300, so three spoils are 300, 301 and 302 and can be told
        // apart although they share one resource.
        for (int32_t i = 0; i < attackerSpoils; ++i) body.add(resource(800001, 300 + i));
        body.i32(1).add(resource(800003, 90));
        body.add(side(attacker, 10, 11)).add(side(defender, 20, 21)).i32(captured ? 1 : 0);
        Mail* mail = Mail::createByType(12);
        MISocketBuffer* buffer = Wire().add(detail(61, "", "", content)).add(body).buffer();
        EXPECT_TRUE(mail->readDetail(buffer));
        buffer->release();
        owned.push_back(mail);
        // The cast has no run-time check; it relies on type 12 above creating a MailCombatResult.
        return static_cast<MailCombatResult*>(mail);
    }

    std::vector<CCObject*> owned;
};

// The first content value picks the passive or active sentence and the flag picks win or lose.
// Passive sentences name the attacker, active ones the defender. In these cases a stamp falls on
// the defender who lost: on the reader's own side for "0" with flag 0, and on the other side for
// an attacker with flag 1.
TEST_F(MailCombatResultSpriteTest, TheSentenceAndTheStampFollowTheReadersSideAndTheOutcome)
{
    const Side ada{"Ada"};
    const Side bea{"Bea"};
    // 30 wounded and 20 dead use up all 50 troops, which is what turns the ordinary losing
    // sentence into the one for a total loss.
    Side beaten{"Ada", 50, 30, 20};
    // Coordinates are shown column first, so row 6 and column 7 read as X:7,Y:6.
    const std::string place = "X:7,Y:6";
    struct Case
    {
        std::string content;
        int flag;
        int32_t row;
        int32_t column;
        Side attacker;
        std::string sentence;
        bool ownStamp;
        bool otherStamp;
    };
    const Case cases[] = {
        {"0", 1, 6, 7, ada, safeFormat(getString("combat_result_detail_passive_win"), "Ada"), false, false},
        {"0", 0, 6, 7, ada, safeFormat(getString("combat_result_detail_passive_lose"), "Ada"), true, false},
        {"1,12", 1, 6, 7, ada,
         safeFormat(getString("combat_result_detail_active_win"), "Bea", place.c_str(), "12"), false, true},
        {"1,12", 1, -1, -1, ada,
         safeFormat(getString("combat_result_detail_active_win"), "Bea", getString("wonder"), "12"), false,
         true},
        // A report without its second value fills in nothing.
        {"1", 1, 6, 7, ada,
         safeFormat(getString("combat_result_detail_active_win"), "Bea", place.c_str(), ""), false, true},
        {"1,0", 0, 6, 7, ada, safeFormat(getString("combat_result_detail_active_lose"), "Bea", place.c_str()),
         false, false},
        {"1,0", 0, -1, -1, beaten,
         safeFormat(getString("combat_result_detail_active_lose_all"), "Bea", getString("wonder")), false,
         false},
    };
    for (const Case& c : cases) {
        // Each case is decoded twice, here with a captured hero and further down without one, so
        // the capture flag is the sole difference between the two reports.
        MailCombatResult* mail = report(c.content, c.row, c.column, c.attacker, bea, true);
        EXPECT_EQ(MailCombatResultSprite::sentenceOf(mail, c.flag), c.sentence) << c.content << " " << c.flag;
        EXPECT_EQ(MailCombatResultSprite::stampsOwnSide(mail, c.flag), c.ownStamp)
            << c.content << " " << c.flag;
        EXPECT_EQ(MailCombatResultSprite::stampsOtherSide(mail, c.flag), c.otherStamp)
            << c.content << " " << c.flag;
        // No stamp at all when no hero was captured.
        MailCombatResult* free = report(c.content, c.row, c.column, c.attacker, bea, false);
        EXPECT_FALSE(MailCombatResultSprite::stampsOwnSide(free, c.flag) ||
                     MailCombatResultSprite::stampsOtherSide(free, c.flag));
    }
}

// Bonuses are counted in thousandths. A gain keeps its decimal, so 55 becomes +5.5%, while a loss
// is rounded to a whole percent: -55 is -5.5 and gives -6%, -44 is -4.4 and gives -4%.
TEST_F(MailCombatResultSpriteTest, GainsShowOneDecimalWithAPlusAndLossesWholePercents)
{
    const std::pair<int, std::string> cases[] = {{55, "Mage:+5.5%"},
                                                 {-55, "Mage:-6%"},
                                                 {-44, "Mage:-4%"},
                                                 {1000, "Mage:+100.0%"},
                                                 {-1234, "Mage:-123%"}};
    for (const auto& [perMille, line] : cases)
        EXPECT_EQ(MailCombatResultSprite::bonusLine("Mage", perMille), line);
}

TEST_F(MailCombatResultSpriteTest, TheReportShowsBothSidesWithTheBonusesInForce)
{
    Side ada{"Ada"};
    ada.bonuses[0] = 55;
    // Index 7 is the fifth of the ten values that side() writes after the extra one, and it has to
    // come out as the mage attack line checked below.
    ada.bonuses[7] = -55;
    MailCombatResult* mail = report("1,12", 6, 7, ada, Side{"Bea"}, true, 3);
    // The outcome is set on the mail before the popup is created, so that it is there when the
    // report is built.
    mail->setResultFlag(1);
    MailDetailPopupLayer* popup = MailDetailPopupLayer::create(mail, 1);
    popup->show(0);
    settle();
    snapshot("mail_combat_report");
    auto* sprite =
        nodesOf<MailCombatResultSprite>(popup).empty() ? nullptr : nodesOf<MailCombatResultSprite>(popup)[0];
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(shows(sprite, MailCombatResultSprite::bonusLine(getString("troop_attack"), 55)));
    EXPECT_TRUE(shows(sprite, MailCombatResultSprite::bonusLine(getString("mage_attack"), -55)));
    // A bonus of zero gets no line. Troop defence is left at zero for both sides, so neither side
    // could supply the text.
    EXPECT_FALSE(shows(sprite, MailCombatResultSprite::bonusLine(getString("troop_defence"), 0)));
    EXPECT_TRUE(shows(sprite, safeFormat("%s:%d", getString("troop_total_dead"), 5)));
    // This is Ada's own position, row 10 and column 11 from report(), not the place of the battle.
    EXPECT_TRUE(shows(sprite, "(X:11, Y:10)"));
    // A single stamp is expected, because the reader attacked and won and only the other side is
    // marked.
    EXPECT_EQ(spritesWith(sprite, "text_captured.png").size(), 1u);
    // The attacker's spoils and experience.
    EXPECT_EQ(nodesOf<RewardSprite>(sprite).size(), 4u);
    // Taller than its view: it grew and starts at the view's top.
    EXPECT_GT(sprite->getContentSize().height, sprite->getParent()->getParent()->getContentSize().height);
}

TEST_F(MailCombatResultSpriteTest, TheFirstViewShowsTheSentenceAndTheSpoilsWhole)
{
    // A sentence of two lines, as a battle with a longer name and place gives.
    MailCombatResult* mail = report("1,1250", 123, 456, Side{"Ada"}, Side{"Bea"}, false, 3);
    mail->setResultFlag(1);
    MailDetailPopupLayer* popup = MailDetailPopupLayer::create(mail, 1);
    popup->show(0);
    settle();
    const std::vector<MIScrollView*> views = nodesOf<MIScrollView>(popup);
    const std::vector<MailCombatResultSprite*> sprites = nodesOf<MailCombatResultSprite>(popup);
    ASSERT_EQ(views.size(), 1u);
    ASSERT_EQ(sprites.size(), 1u);
    const CCRect well = views[0]->getWorldBoundingBox();
    // Both boxes are compared in world space, since the labels and pictures sit at a different
    // depth of the node tree than the scroll view. Half a point of slack absorbs rounding in the
    // transforms.
    const auto inWell = [&](CCNode* node) {
        const CCSize size = node->getContentSize();
        const CCRect box =
            CCRectApplyAffineTransform(CCRect(0, 0, size.width, size.height), node->nodeToWorldTransform());
        return box.getMinY() >= well.getMinY() - 0.5f && box.getMaxY() <= well.getMaxY() + 0.5f &&
               box.getMinX() >= well.getMinX() - 0.5f && box.getMaxX() <= well.getMaxX() + 0.5f;
    };
    std::vector<std::string> wanted = {
        MailCombatResultSprite::sentenceOf(mail, 1),
        safeFormat("%s(%s):", getString("get"), getString("alliance_loyalty_will_increase_alliance_exp"))};
    CCArray* spoils = mail->getCombatResult()->getFirstSideRewards();
    for (unsigned int i = 0; i < spoils->count(); ++i)
        wanted.emplace_back(static_cast<Reward*>(spoils->objectAtIndex(i))->getAmountText()->getCString());
    for (const std::string& text : wanted) {
        // Without this flag a text that is missing altogether would pass, because the position
        // check runs only for labels that match.
        bool found = false;
        for (CCLabelTTF* label : nodesOf<CCLabelTTF>(sprites[0])) {
            if (text != label->getString()) continue;
            found = true;
            EXPECT_TRUE(inWell(label)) << text;
        }
        EXPECT_TRUE(found) << text;
    }
    const std::vector<RewardSprite*> pictures = nodesOf<RewardSprite>(sprites[0]);
    EXPECT_EQ(pictures.size(), spoils->count());
    for (RewardSprite* picture : pictures) EXPECT_TRUE(inWell(picture));
}

// With flag 0 and 30 + 20 = 50 losses the report is reduced to one label: no reward pictures and
// no lines for either side.
TEST_F(MailCombatResultSpriteTest, AnAttackThatLostEverythingShowsOnlyItsSentence)
{
    MailCombatResult* mail = report("1,0", 6, 7, Side{"Ada", 50, 30, 20}, Side{"Bea"}, false);
    // The test owns the holder through new, and gives it a size because the sprite's place is
    // stated in fractions. It is released after the last check on the sprite.
    auto* holder = new CCNode();
    holder->init();
    holder->setContentSize(CCSize(400, 300));
    MailCombatResultSprite* sprite =
        MailCombatResultSprite::create(mail, 0, CCRect(0.5f, 0.5f, 1, 1), 0.04f, holder);
    EXPECT_EQ(textsOf(sprite).size(), 1u);
    EXPECT_TRUE(nodesOf<RewardSprite>(sprite).empty());
    holder->release();
}

}  // namespace
