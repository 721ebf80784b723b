#include <gtest/gtest.h>

#include <algorithm>

#include "mail/ServerMailBox.h"

namespace {

using BoxMail = ServerMailBox::Mail;

BoxMail letterMail(bool read)
{
    BoxMail mail;
    mail.read = read;
    return mail;
}

BoxMail rewardMail()
{
    BoxMail mail;
    mail.type = 1;
    mail.rewards = {{800001, 1000}};
    return mail;
}

size_t countMails(const ServerMailBox& box, bool (*pick)(const BoxMail&))
{
    return static_cast<size_t>(std::count_if(box.mails.begin(), box.mails.end(), pick));
}

// The game's own mails are never refused and never push out a reward still to be claimed: a box
// full of unread mail holds them past its cap, and only far past it lets an unread mail without
// rewards go.
TEST(ServerMailBoxTest, TheGamesMailsAlwaysArriveAndNeverTakeTheRoomOfUnclaimedRewards)
{
    ServerMailBox box;
    box.add(rewardMail());
    for (size_t i = 1; i < ServerMailBox::kMailsKept; ++i) box.add(letterMail(false));
    ASSERT_EQ(box.mails.size(), ServerMailBox::kMailsKept);
    EXPECT_FALSE(box.hasRoomFor(letterMail(false)));

    // Held past the cap, while a player's letter still finds no room.
    while (box.mails.size() < ServerMailBox::kMailsHeld) box.add(rewardMail());
    EXPECT_EQ(box.mails.front().id, 1);
    EXPECT_FALSE(box.hasRoomFor(letterMail(false)));

    // Far past it, the oldest unread letter goes; every reward stays.
    const size_t rewards = countMails(box, ServerMailBox::hasUnclaimedRewards);
    const int64_t oldestLetter = box.mails[1].id;
    box.add(rewardMail());
    EXPECT_EQ(box.mails.size(), ServerMailBox::kMailsHeld);
    EXPECT_EQ(countMails(box, ServerMailBox::hasUnclaimedRewards), rewards + 1);
    EXPECT_TRUE(std::none_of(box.mails.begin(), box.mails.end(),
                             [&](const BoxMail& m) { return m.id == oldestLetter; }));
    EXPECT_EQ(box.unsaved.removed.count(oldestLetter), 1u);

    // A box of nothing but unclaimed rewards grows rather than lose one.
    ServerMailBox rich;
    for (size_t i = 0; i <= ServerMailBox::kMailsHeld; ++i) rich.add(rewardMail());
    EXPECT_EQ(rich.mails.size(), ServerMailBox::kMailsHeld + 1);
}

// Each box counts its own mails: a full box of reports leaves room for letters.
TEST(ServerMailBoxTest, AFullBoxLetsItsOldestReadMailWithNothingToClaimGo)
{
    ServerMailBox box;
    BoxMail claimed = rewardMail();
    claimed.read = true;
    claimed.claimed = true;
    BoxMail unclaimed = rewardMail();
    unclaimed.read = true;
    box.add(unclaimed);
    box.add(claimed);
    box.add(letterMail(true));
    while (box.mails.size() < ServerMailBox::kMailsKept) box.add(letterMail(false));
    BoxMail report = letterMail(false);
    report.box = 1;
    EXPECT_TRUE(box.hasRoomFor(report));

    // The read reward with nothing left to claim goes first, then the read letter; the read reward
    // still to be claimed never.
    for (const int64_t leaving : {int64_t{2}, int64_t{3}}) {
        ASSERT_TRUE(box.hasRoomFor(letterMail(false)));
        box.add(letterMail(false));
        EXPECT_EQ(box.mails.size(), ServerMailBox::kMailsKept);
        EXPECT_TRUE(std::none_of(box.mails.begin(), box.mails.end(),
                                 [&](const BoxMail& m) { return m.id == leaving; }));
    }
    EXPECT_EQ(box.mails.front().id, 1);
    EXPECT_FALSE(box.hasRoomFor(letterMail(false)));
    EXPECT_TRUE(box.hasRoomFor(report));
}

}  // namespace
