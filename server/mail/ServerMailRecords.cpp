/*
 * Lays out player summaries in wire order, looks players up by id, counts unread mails and
 * delivers new ones. Delivery runs through receive, which stores the mail before it counts the
 * box, so the pushed badge already includes the newcomer. The welcome gift is gathered from the
 * catalogue's events and handed to the welcome letter, which goes straight into the box without a
 * push.
 */
#include "mail/ServerMailRecords.h"

#include <algorithm>

#include "protocol/MessageIds.h"
#include "quests/QuestCatalogue.h"
#include "service/GameService.h"
#include "service/ServerPlayer.h"
#include "wire/WireFields.h"

namespace {

constexpr int32_t kLetter = 0;
constexpr int32_t kReward = 1;
constexpr int32_t kMailBox = 0;
constexpr int32_t kReportsBox = 1;

// Both overloads of summary write through here, so their field order and widths cannot drift
// apart.
WireBytes summaryRecord(int64_t id, const std::string& name, int32_t row, int32_t column, int32_t hero,
                        int32_t level)
{
    return WireFields()
        .int64(id)
        .int32(0)
        .string(name)
        .string("")
        .int32(0)
        .int32(row)
        .int32(column)
        .int32(hero)
        .int32(level)
        .int32(0);
}

}  // namespace

namespace ServerMailRecords {

WireBytes summary(const ServerPlayer& player)
{
    return summaryRecord(player.id, player.name, player.cityRow, player.cityColumn, player.hero.portrait,
                         player.hero.level);
}

WireBytes summary(int64_t id, const std::string& name, int32_t row, int32_t column)
{
    return summaryRecord(id, name, row, column, 1, 1);
}

void writeAllianceAndPower(WireFields& out, GameService& service, const ServerPlayer& player)
{
    const ServerAlliances::Alliance* alliance = service.alliances().find(player.allianceId);
    // Without an alliance an empty string is still written, so that the power keeps its place in
    // the record.
    out.string(alliance != nullptr ? alliance->name : "").int64(service.power().of(player));
}

int64_t findPlayer(GameService& service, int64_t id)
{
    for (size_t i = 0; i < service.playerCount(); ++i) {
        // The index is returned signed so that -1 can mean no match; test for it before indexing.
        if (service.player(i).id == id) return static_cast<int64_t>(i);
    }
    return -1;
}

UnreadCounts unreadCounts(const ServerMailBox& box)
{
    UnreadCounts counts;
    for (const ServerMailBox::Mail& mail : box.mails) {
        if (mail.read) continue;
        // Unread mails of the saved box match neither test and stay out of the badge.
        if (mail.box == kMailBox) ++counts.mails;
        if (mail.box == kReportsBox) ++counts.reports;
    }
    return counts;
}

void receive(ServerPlayer& recipient, ServerMailBox::Mail mail)
{
    recipient.mailBox.add(std::move(mail));
    // Counted afresh rather than raised by one, since add may have dropped an unread mail to make
    // room.
    const UnreadCounts unread = unreadCounts(recipient.mailBox);
    // One notice of the badge's property: one more, and the new count.
    constexpr int32_t kUnreadMailProperty = 800501;
    WireFields notices;
    notices.int32(1).int32(0).int64(1).int32(kUnreadMailProperty).int32(unread.mails + unread.reports);
    recipient.pushes.push_back(pushPayload(MessageId::kNotifyNoticeGroup, notices.bytes()));
}

std::vector<std::pair<int32_t, int64_t>> welcomeGift(const QuestCatalogue& catalogue)
{
    constexpr int32_t kNote = 1;
    constexpr int32_t kResource = 1;
    std::vector<std::pair<int32_t, int64_t>> gift;
    for (const QuestCatalogue::Event& event : catalogue.events()) {
        if (event.type != kNote) continue;
        for (const QuestCatalogue::Reward& reward : event.rewards) {
            // Skipping empty amounts lets the gift itself come out empty, which turns the letter
            // into a plain one.
            if (reward.type != kResource || reward.amount <= 0) continue;
            // Rewards of one id are merged: 500 and then 300 become a single entry of 800, in the
            // place of the first.
            auto same = std::find_if(gift.begin(), gift.end(),
                                     [&](const auto& entry) { return entry.first == reward.id; });
            if (same != gift.end()) {
                same->second += reward.amount;
            } else {
                gift.emplace_back(reward.id, reward.amount);
            }
        }
    }
    return gift;
}

void addWelcomeMails(ServerMailBox& box, int64_t now, const std::vector<std::pair<int32_t, int64_t>>& gift)
{
    ServerMailBox::Mail welcome;
    // The welcome gift is claimed from the letter itself; without one it is a plain letter.
    welcome.type = gift.empty() ? kLetter : kReward;
    welcome.title = "Welcome, my lord";
    welcome.content =
        "Your city awaits your orders. Build, train and make friends among the lords around you.";
    if (!gift.empty()) welcome.content += " Take this gift to feed your first army.";
    // While a gift stays unclaimed, the box does not evict the letter.
    welcome.rewards = gift;
    welcome.sentAt = now;
    box.add(std::move(welcome));
}

}  // namespace ServerMailRecords
