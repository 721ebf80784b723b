#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapServerTest.h"
#include "core/CCString.h"
#include "data/troops/TroopData.h"
#include "model/army/TroopMarchUnit.h"
#include "model/mail/CombatArmyResult.h"
#include "model/mail/CombatResult.h"
#include "model/mail/Mail.h"
#include "model/mail/MailCombatResult.h"
#include "model/mail/MailReconResult.h"
#include "model/mail/ReconResult.h"
#include "model/map/WorldMapItemCity.h"
#include "model/rewards/Reward.h"
#include "protocol/mail/ProtocolQueryMailDetail.h"
#include "protocol/mail/ProtocolQueryMailList.h"
#include "protocol/map/ProtocolMapCamp.h"
#include "protocol/map/ProtocolMapScout.h"

namespace {

class ReportFamilyTest : public MapServerTest
{
protected:
    // The reports box's first page, each report opened, as the client reads them.
    std::vector<Mail*> openedReports()
    {
        auto* query = new ProtocolQueryMailList(1, 1, -1);
        EXPECT_TRUE(exchange(query, Wire().i32(40201).i32(1).i64(-1)));
        std::vector<Mail*> mails;
        for (unsigned int i = 0; query->getMails() != nullptr && i < query->getMails()->count(); ++i) {
            auto* mail = static_cast<Mail*>(query->getMails()->objectAtIndex(i));
            mail->retain();
            mails.push_back(held(mail));
        }
        query->release();
        for (Mail* mail : mails) {
            auto* detail = new ProtocolQueryMailDetail(1, mail);
            EXPECT_TRUE(exchange(detail, Wire().i32(40202).i32(1).i64(mail->getMailId())));
            EXPECT_EQ(detail->getResult(), 0);
            detail->release();
        }
        return mails;
    }

    template <class T>
    static T* ofType(const std::vector<Mail*>& mails, int32_t type)
    {
        for (Mail* mail : mails) {
            if (mail->getMailType() == type) return dynamic_cast<T*>(mail);
        }
        return nullptr;
    }

    // A march request answered with the common march reply; true when the march set out.
    bool sendOut(const Wire& request)
    {
        auto* march = new ProtocolMapCamp(nullptr, nullptr);
        const bool sent = exchange(march, request) && march->getResult() == 0;
        march->release();
        return sent;
    }
};

TEST_F(ReportFamilyTest, AScoutAndAnAttackMailWhatTheyFoundAndWhatTheAttackLost)
{
    ASSERT_FALSE(data.failed);
    start(true);
    Player* player = logIn(channelRegister("reports"));
    ASSERT_NE(player, nullptr);
    const std::string own = player->getName()->getCString();
    WorldMap* map = window(player->getCityY(), player->getCityX());
    ASSERT_NE(map, nullptr);
    // A neighbour of the server's own, with sixty mages and forty warriors at home.
    auto* city =
        nearest<WorldMapItemCity>(map, 0, player->getCityY(), player->getCityX(), [](WorldMapItemCity* c) {
            return c->getOwner() != nullptr && c->getOwner()->getName() != nullptr &&
                   std::string(c->getOwner()->getName()->getCString()) == "Bertolf";
        });
    ASSERT_NE(city, nullptr);
    const int32_t row = city->getRow();
    const int32_t column = city->getColumn();
    const int64_t target = city->getOwner()->getPlayerId();

    // Nothing is reported before anyone went out.
    EXPECT_TRUE(openedReports().empty());

    auto* scout = new ProtocolMapScout(nullptr, 0);
    EXPECT_TRUE(exchange(scout, Wire().i32(40608).i32(row).i32(column).i64(target)));
    EXPECT_EQ(scout->getResult(), 0);
    scout->release();
    ASSERT_TRUE(sendOut(Wire().i32(40607).i32(row).i32(column).i64(target).i32(0).i32(1).i32(4).i32(20)));
    int badges = 0;
    for (const WireBytes& push : runClock(3600000)) {
        if (MIProtocol* told = decodeServerPush(push)) {
            if (told->getCode() == 51001) ++badges;
            told->release();
        }
    }
    EXPECT_EQ(badges, 2) << "a badge push per report";

    const std::vector<Mail*> reports = openedReports();
    ASSERT_EQ(reports.size(), 2u);
    auto* scouted = ofType<MailReconResult>(reports, 13);
    ASSERT_NE(scouted, nullptr);
    ReconResult* recon = scouted->getReconResult();
    ASSERT_NE(recon, nullptr);
    EXPECT_EQ(recon->getRow(), row);
    EXPECT_EQ(recon->getColumn(), column);
    ASSERT_NE(recon->getTarget(), nullptr);
    EXPECT_STREQ(recon->getTarget()->getName()->getCString(), "Bertolf");
    EXPECT_EQ(recon->getTarget()->getPlayerId(), target);
    ASSERT_EQ(recon->getResources()->count(), 3u);  // food, silver and ore
    EXPECT_EQ(static_cast<Reward*>(recon->getResources()->objectAtIndex(0))->getType(), 1);
    EXPECT_EQ(TroopMarchUnit::sumCounts(recon->getTargetTroops()), 100);
    EXPECT_EQ(recon->getTargetTroops()->count(), 2u);
    EXPECT_EQ(TroopMarchUnit::sumCounts(recon->getReinforcements()), 0);

    auto* battle = ofType<MailCombatResult>(reports, 12);
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->getContentString().substr(0, 2), "1,");  // the reader attacked
    CombatResult* fight = battle->getCombatResult();
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(fight->getRow(), row);
    EXPECT_EQ(fight->getColumn(), column);
    ASSERT_NE(fight->getFirstSide(), nullptr);
    ASSERT_NE(fight->getSecondSide(), nullptr);
    EXPECT_STREQ(fight->getFirstSide()->getPlayer()->getName()->getCString(), own.c_str());
    EXPECT_STREQ(fight->getSecondSide()->getPlayer()->getName()->getCString(), "Bertolf");
    EXPECT_EQ(fight->getFirstSide()->getTotalTroops(), 20);
    EXPECT_EQ(fight->getSecondSide()->getTotalTroops(), 100);

    // The losses told are those the city misses once the army is home.
    player = logIn(channelLogin("reports"));
    ASSERT_NE(player, nullptr);
    const int32_t back = player->getTroopData(4)->getCount();
    EXPECT_EQ(fight->getFirstSide()->getDead() + fight->getFirstSide()->getWounded(), 20 - back);
    EXPECT_EQ(battle->getResultFlag(), back > 0 ? 1 : 0);
}

}  // namespace
