#include "mail/ServerMailRecords.h"

#include "protocol/MessageIds.h"
#include "service/GameService.h"
#include "service/ServerPlayer.h"
#include "wire/WireFields.h"

namespace {

constexpr int32_t kLetter = 0;
constexpr int32_t kReward = 1;
constexpr int32_t kBattleReport = 12;
constexpr int32_t kScoutingReport = 13;
constexpr int32_t kMailBox = 0;
constexpr int32_t kReportsBox = 1;

// One side of a battle: flag, player, side value, twenty counters, experience.
WireFields battleSide(int64_t id, const std::string& name, int32_t total, int32_t wounded, int32_t dead,
                      int32_t attackBonus)
{
    WireFields w;
    w.int32(1).raw(ServerMailRecords::summary(id, name, 120, 130)).int64(0);
    w.int32(total).int32(wounded).int32(dead).int32(0).int32(0);
    w.int32(attackBonus);
    for (int i = 0; i < 14; ++i) w.int32(0);
    return w.int64(50);
}

WireBytes battleBody()
{
    WireFields w;
    w.int64(1).int32(130).int32(120);
    w.int32(1).int32(1).int32(800001).int64(800);  // the attacker's plunder: food
    w.int32(0);
    w.raw(battleSide(-2, "Bandit camp", 200, 20, 60, 50));
    w.raw(battleSide(-3, "Raiders", 150, 40, 110, -25));
    return w.int32(0).bytes();
}

WireBytes scoutingBody()
{
    WireFields w;
    w.int32(140).int32(150).raw(ServerMailRecords::summary(-3, "Raiders", 140, 150));
    w.int32(2).int32(1).int32(800001).int64(3000).int32(1).int32(800002).int64(1200);
    w.int32(0);
    return w.bytes();
}

}  // namespace

namespace ServerMailRecords {

WireBytes summary(int64_t id, const std::string& name, int32_t row, int32_t column)
{
    return WireFields()
        .int64(id)
        .int32(0)
        .string(name)
        .string("")
        .int32(0)
        .int32(row)
        .int32(column)
        .int32(1)
        .int32(1)
        .int32(0);
}

int64_t findPlayer(GameService& service, int64_t id)
{
    for (size_t i = 0; i < service.playerCount(); ++i) {
        if (service.player(i).id == id) return static_cast<int64_t>(i);
    }
    return -1;
}

UnreadCounts unreadCounts(const ServerMailBox& box)
{
    UnreadCounts counts;
    for (const ServerMailBox::Mail& mail : box.mails) {
        if (mail.read) continue;
        if (mail.box == kMailBox) ++counts.mails;
        if (mail.box == kReportsBox) ++counts.reports;
    }
    return counts;
}

void receive(ServerPlayer& recipient, ServerMailBox::Mail mail)
{
    recipient.mailBox.add(std::move(mail));
    const UnreadCounts unread = unreadCounts(recipient.mailBox);
    // One notice of the badge's property: one more, and the new count.
    constexpr int32_t kUnreadMailProperty = 800501;
    WireFields notices;
    notices.int32(1).int32(0).int64(1).int32(kUnreadMailProperty).int32(unread.mails + unread.reports);
    recipient.pushes.push_back(pushPayload(MessageId::kNotifyNoticeGroup, notices.bytes()));
}

void addWelcomeMails(ServerMailBox& box, int64_t now)
{
    ServerMailBox::Mail welcome;
    welcome.type = kLetter;
    welcome.title = "Welcome, my lord";
    welcome.content =
        "Your city awaits your orders. Build, train and make friends among the lords around you.";
    ServerMailBox::Mail gift;
    gift.type = kReward;
    gift.rewards = {{800001, 1000}, {800002, 500}};
    ServerMailBox::Mail battle;
    battle.type = kBattleReport;
    battle.box = kReportsBox;
    battle.content = "1,0";
    battle.result = 1;
    battle.body = battleBody();
    ServerMailBox::Mail scouting;
    scouting.type = kScoutingReport;
    scouting.box = kReportsBox;
    scouting.body = scoutingBody();
    for (ServerMailBox::Mail* mail : {&welcome, &gift, &battle, &scouting}) {
        mail->sentAt = now;
        box.add(std::move(*mail));
    }
}

}  // namespace ServerMailRecords
