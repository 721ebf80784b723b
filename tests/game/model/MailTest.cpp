/*
 * Checks that mails built from raw bytes come out as the right class with the right title, body,
 * action text and report. Helpers compose a binary record field by field, a mail object is created
 * from a numeric type, and the record is read into it either as a full detail or as a shorter list
 * entry. Neither record carries the type, so the caller must pick it before reading. The expected
 * texts come from the sample tables, which the fixture loads before a test and drops afterwards.
 * Mails and buffers are released by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "data/city/WonderParam.h"
#include "data/troops/TroopCache.h"
#include "game/data/DataTestSupport.h"
#include "game/model/ModelTestSupport.h"
#include "model/mail/CombatResult.h"
#include "model/mail/Mail.h"
#include "model/mail/MailCombatResult.h"
#include "model/mail/MailReconResult.h"
#include "model/mail/MailReward.h"
#include "model/mail/ReconResult.h"

namespace {

// Player summary as it is nested in larger records; the 1 and 2 among the fixed fields are the row
// and column. Field order and widths have to match the reader exactly, because one field more or
// less shifts everything behind it.
Wire summary(int64_t id, const std::string& name)
{
    return Wire().i64(id).i32(0).str(name).str("").i32(0).i32(1).i32(2).i32(0).i32(0).i32(0);
}

class MailTest : public ModelTest
{
protected:
    MailTest()
    {
        // The bundle member and the base class's clock are already constructed when this body
        // runs, so the tables load with both in place.
        StringResCache::sharedStringResCache()->load();
        GameData::sharedGameData()->load();
        WonderParam::sharedWonderParam()->load();
        TroopCache::sharedTroopCache()->load();
    }
    ~MailTest() override
    {
        // Dropped in the reverse order of loading and while the bundle still exists, so the next
        // test cannot see tables left over from this one.
        TroopCache::purgeSharedTroopCache();
        WonderParam::purgeSharedWonderParam();
        GameData::purgeSharedGameData();
        StringResCache::purgeSharedStringResCache();
    }

    // A detail record: id 9, the sender when named, title, content, time, detail value 3.
    static Wire detail(const std::string& sender, const std::string& title, const std::string& content)
    {
        Wire wire;
        wire.i64(9);
        // The sender is optional on the wire: a 0 stands alone, a 1 announces a summary right
        // behind it. Writing an empty name as 1 plus a summary would be a different record.
        if (sender.empty()) {
            wire.i32(0);
        } else {
            wire.i32(1).add(summary(77, sender));
        }
        return wire.str(title).str(content).i64(123456).i32(3);
    }

    // Reads a complete detail record and insists that no byte is left, which catches a reader that
    // takes too few fields. The buffer is released before the mail is returned, so the mail has to
    // stand without it; the caller releases the mail.
    static Mail* readMail(int32_t type, const Wire& record)
    {
        Mail* mail = Mail::createByType(type);
        EXPECT_NE(mail, nullptr);
        MISocketBuffer* buffer = record.buffer();
        EXPECT_TRUE(mail->readDetail(buffer)) << type;
        EXPECT_EQ(buffer->getRemaining(), 0) << type;
        buffer->release();
        return mail;
    }

    SampleBundle bundle;
};

TEST_F(MailTest, EveryKindGivesItsTitleAndBody)
{
    // Contents are comma-separated values whose order differs from the text. Places come row
    // first, so "12,34" is shown as X:34 Y:12. In the harvest case 3723000 milliseconds is 3600000
    // + 120000 + 3000, shown as 01:02:03.
    const struct
    {
        int32_t type;
        const char* sender;
        const char* content;
        const char* title;
        const char* body;
    } cases[] = {
        {2, "", "Wolves", "Application Accepted", "You have joined the alliance Wolves."},
        {5, "Rex", "Wolves", "Invitation", "Rex invites you to join Wolves."},
        {6, "", "", "Leader Demoted", "You are no longer the alliance leader."},
        {7, "", "12,34", "Site Gone", "The resource site at X:34 Y:12 is gone."},
        {8, "", "Ann,34,12", "Ally's Site", "The site at X:12 Y:34 is held by your ally Ann."},
        {9, "", "800001,3,12,34,5000,200,3723000", "Harvest Report",
         "Farm Lv3 at X:34 Y:12, harvested for 01:02:03 with 200 troops: 5000 Food."},
        {11, "", "Ann,12,34", "City Protected", "Ann's city at X:34 Y:12 is protected."},
        {14, "", "-1,-1", "Scouting Failed", "Scouting the Wonder failed."},
        {14, "", "12,34", "Scouting Failed", "Scouting X:34 Y:12 failed."},
        {14, "", "x,y", "Scouting Failed", "Scouting the Wonder failed."},  // unparsed values keep -1
        {19, "", "Ann", "Ally Arrived", "Ann has arrived."},
        {26, "", "1,Ann", "Title Granted", "You are the new King."},
        {26, "", "2,Ann", "Title Granted", "Ann was granted the title Treasurer."},
        {27, "", "2", "Title Removed", "The title Treasurer was removed."},
        {29, "", "a,b,c,d", "Taxed", "d taxed a b c."},
        {40, "", "Ann,Rex,Wolves", "Hero Executed", "Ann executed Rex of Wolves."},
        {42, "", "Old,New", "Name Changed", "Old is now called New."},
        {45, "", "", "Alliance Loyalty", "Alliance Loyalty"},
        {47, "", "", "Wonder Reinforcement Too Large", "The reinforcement exceeds the Wonder's march size."},
        {1, "Rex", "Hello", "Mail from Rex", "Hello"},
        {1, "", "Hello", "Mail from System", "Hello"},
        // Types without texts of their own read like a player's mail.
        {0, "Rex", "Hello", "Mail from Rex", "Hello"},
        {48, "", "Hello", "Mail from System", "Hello"},
    };
    for (const auto& c : cases) {
        Wire record = detail(c.sender, "", c.content);
        // These two types make a MailReward, which reads two further numbers even when there is no
        // reward to list. Without them the read would run out of bytes.
        if (c.type == 1 || c.type == 45) record.i32(0).i32(0);
        Mail* mail = readMail(c.type, record);
        EXPECT_STREQ(mail->getTitleText()->getCString(), c.title) << c.type << " " << c.content;
        EXPECT_STREQ(mail->getBodyText()->getCString(), c.body) << c.type << " " << c.content;
        mail->release();
    }
}

TEST_F(MailTest, FormatsFromTheTableAreCheckedAgainstTheirValues)
{
    // A downloaded table whose text asks for more values than the mail gives is shown as it
    // stands instead of reading arguments that were never passed.
    StringResCache::purgeSharedStringResCache();
    // The fixture has already loaded the regular table, hence the purge above; the load below then
    // picks up the altered one. Only the text between the key's closing bracket and the next '<'
    // is replaced, so the XML stays well formed.
    std::string table = SampleBundle::sampleFile("stringsRes.xml");
    const std::string key = "name=\"ally_arrived\">";
    const size_t at = table.find(key) + key.size();
    table.replace(at, table.find('<', at) - at, "%s %s %n %d");
    bundle.download("stringsRes.xml", table);
    StringResCache::sharedStringResCache()->load();
    // This mail supplies a single value, "Ann", while the new text asks for four. In printf-style
    // formatting %n even writes through its argument, so passing such a text on unchecked could
    // corrupt memory.
    Mail* mail = readMail(19, detail("", "", "Ann"));
    {
        CapturedLog log;
        EXPECT_STREQ(mail->getBodyText()->getCString(), "%s %s %n %d");
    }
    mail->release();
}

TEST_F(MailTest, ListTypesMakeTheirClassesAndEveryOtherTypeAPlainMail)
{
    for (int32_t type : {1, 45}) {
        Mail* mail = Mail::createByType(type);
        // A cast is enough here, whereas the plain types below are compared by typeid, since a
        // cast to Mail would also succeed for each derived class.
        EXPECT_NE(dynamic_cast<MailReward*>(mail), nullptr);
        EXPECT_EQ(mail->getMailType(), type);
        mail->release();
    }
    Mail* mail = Mail::createByType(12);
    EXPECT_NE(dynamic_cast<MailCombatResult*>(mail), nullptr);
    mail->release();
    mail = Mail::createByType(13);
    EXPECT_NE(dynamic_cast<MailReconResult*>(mail), nullptr);
    mail->release();
    for (int32_t type : {3, 0, -1, 48, 1 << 30}) {
        mail = Mail::createByType(type);
        // Has to stop the test on null, because typeid on a dereferenced null pointer throws.
        // Unknown numbers such as -1 or 1 << 30 still give a mail, and it keeps the number it was
        // given.
        ASSERT_NE(mail, nullptr) << type;
        EXPECT_EQ(typeid(*mail), typeid(Mail)) << type;
        EXPECT_EQ(mail->getMailType(), type);
        mail->release();
    }
}

TEST_F(MailTest, ListEntriesAndActions)
{
    // For type 12 without a sender only result 1 counts as won; both 0 and 2 read as lost. With a
    // sender the same type reads like a player's mail and offers "Block", while type 5 keeps its
    // own title although it has a sender.
    const struct
    {
        int32_t type;
        bool sender;
        int32_t result;
        const char* title;
        const char* action;
    } cases[] = {
        {12, false, 1, "Battle Won", ""},
        {12, false, 0, "Battle Lost", ""},
        {12, false, 2, "Battle Lost", ""},
        {12, true, 1, "Mail from Rex", "Block"},
        {5, true, 0, "Invitation", "Apply"},
        {1, false, 0, "Mail from System", "Claim"},
        {3, false, 0, "Expelled", ""},
    };
    for (const auto& c : cases) {
        Wire entry;
        entry.i64(5);
        if (c.sender) {
            entry.i32(1).add(summary(77, "Rex"));
        } else {
            entry.i32(0);
        }
        // Title, time, read flag and result. The empty title makes the mail derive one from its
        // type, sender and result.
        entry.str("").i64(1000).i32(1).i32(c.result);
        Mail* mail = Mail::createByType(c.type);
        MISocketBuffer* buffer = entry.buffer();
        ASSERT_TRUE(mail->readListEntry(buffer));
        EXPECT_EQ(buffer->getRemaining(), 0);
        buffer->release();
        EXPECT_TRUE(mail->isRead());
        EXPECT_EQ(mail->getMailId(), 5);
        EXPECT_STREQ(mail->getTitleText()->getCString(), c.title) << c.type << " " << c.result;
        EXPECT_STREQ(mail->getActionText()->getCString(), c.action) << c.type;
        mail->release();
    }

    // An own title wins; a claimed reward offers nothing.
    Mail* reward = readMail(1, detail("", "Gift", "").i32(1).i32(1).i32(1).i32(800001).i64(50));
    EXPECT_STREQ(reward->getTitleText()->getCString(), "Gift");
    EXPECT_STREQ(reward->getActionText()->getCString(), "");
    EXPECT_TRUE(reward->isRead());
    EXPECT_EQ(reward->getDetailValue(), 3);
    EXPECT_EQ(static_cast<MailReward*>(reward)->getRewards()->count(), 1u);
    reward->release();
}

TEST_F(MailTest, ReportsCarryTheirBodiesAndCutRecordsFail)
{
    Wire fight = detail("", "", "1,0");
    fight.i64(1).i32(3).i32(4).i32(0).i32(0);
    // Both sides share one layout of 145 bytes with this one-letter name: 4 + 45 for the summary +
    // 8 + 80 for the twenty numbers + 8.
    for (int side = 0; side < 2; ++side) {
        fight.i32(0).add(summary(side, "S")).i64(0);
        for (int i = 0; i < 20; ++i) fight.i32(0);
        fight.i64(10);
    }
    fight.i32(1);
    Mail* mail = readMail(12, fight);
    CombatResult* result = static_cast<MailCombatResult*>(mail)->getCombatResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getRow(), 3);
    EXPECT_TRUE(result->isWin());
    // One operand is a std::string, so the characters are compared; two plain char pointers would
    // be compared by address.
    EXPECT_EQ(mail->getBodyText()->getCString(), std::string("1,0"));
    mail->release();

    Wire scout = detail("", "", "");
    scout.i32(5).i32(6).add(summary(4, "T")).i32(0).i32(1).i64(4).str("T").i32(6).i32(9);
    mail = readMail(13, scout);
    ReconResult* recon = static_cast<MailReconResult*>(mail)->getReconResult();
    ASSERT_NE(recon, nullptr);
    EXPECT_EQ(recon->getTargetTraps()->count(), 1u);
    mail->release();

    // Tries each proper prefix, from the empty buffer up to one byte short, so a cut inside a
    // number, a text or a nested summary has to fail as well. The partly read mail must still be
    // releasable.
    for (const Wire* record : {&fight, &scout}) {
        for (size_t cut = 0; cut < record->size(); ++cut) {
            Mail* partial = Mail::createByType(record == &fight ? 12 : 13);
            MISocketBuffer* buffer = record->buffer(cut);
            EXPECT_FALSE(partial->readDetail(buffer)) << cut;
            buffer->release();
            partial->release();
        }
    }
}

}  // namespace
