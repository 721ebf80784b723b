#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "wire/WireFrames.h"

// A player's mails and contacts as the local server keeps them. Mails are added, changed and
// removed through the box, which notes what the store has yet to write: a save writes those
// mails alone, not the whole box again.
struct ServerMailBox
{
    struct Mail
    {
        int64_t id = 0;
        int32_t type = 0;
        int32_t box = 0;        // 0 mail, 1 reports, 2 saved
        int64_t senderId = -1;  // -1: the game's own
        std::string senderName;
        std::string title;
        std::string content;
        int64_t sentAt = 0;  // server clock, ms
        bool read = false;
        int32_t result = 0;
        bool claimed = false;
        // Property and amount of each reward a reward mail pays.
        std::vector<std::pair<int32_t, int64_t>> rewards;
        // The type's own part of the detail (a battle or scouting report).
        WireBytes body;
        bool operator==(const Mail&) const = default;
    };

    // What the next save has to write of the mails.
    struct Unsaved
    {
        // Every mail, replacing whatever was saved: a box never saved, or one whose save failed.
        bool whole = true;
        std::set<int64_t> changed;  // added or changed
        std::set<int64_t> removed;
        // Bookkeeping, not contents: two boxes of the same mails are equal whatever is unsaved.
        bool operator==(const Unsaved&) const { return true; }
    };

    static constexpr int32_t kSavedBox = 2;
    // Mails a box of letters or of reports keeps; the saved box has a cap of its own. A full box
    // makes room by letting its oldest read mail go that has nothing left to claim.
    static constexpr size_t kMailsKept = 200;
    // How far the game's own mails may fill a box past its cap when nothing in it may go.
    static constexpr size_t kMailsHeld = 2 * kMailsKept;

    // Whether the mail pays rewards that are not claimed yet.
    static bool hasUnclaimedRewards(const Mail& mail) { return !mail.claimed && !mail.rewards.empty(); }
    // Whether a mail a player writes finds room in the box of its kind: not when the box is full
    // and every mail in it is unread or has rewards to claim. Such a mail is refused, not added.
    bool hasRoomFor(const Mail& mail) const;
    // Adds the mail under the box's next id; the game's mails (reports, rewards) always arrive.
    // Where a full box has nothing it may let go, it keeps the new mail past its cap; past
    // kMailsHeld it lets its oldest mail with nothing to claim go, even unread (a report of what
    // happened long ago). Rewards not yet claimed never go.
    Mail& add(Mail mail);
    // Notes a mail changed in place for the next save.
    void changed(const Mail& mail) { unsaved.changed.insert(mail.id); }
    // Removes the mails that `remove` picks.
    void removeIf(const std::function<bool(const Mail&)>& remove);

    std::vector<Mail> mails;  // ascending ids
    int64_t lastMailId = 0;
    std::vector<int64_t> friends;
    std::vector<int64_t> blocked;
    // Kept by the store's writes; not part of the box's contents.
    mutable Unsaved unsaved;
    bool operator==(const ServerMailBox&) const = default;
};
