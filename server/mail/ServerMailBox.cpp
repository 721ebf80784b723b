/*
 * Keeps each box near its cap while recording what the next save has to write. Adding first evicts
 * an old mail of the same box where one may go, then gives the newcomer the next id. Adding,
 * evicting and removing all note the ids they touch in the unsaved sets.
 */
#include "mail/ServerMailBox.h"

#include <algorithm>

namespace {

void noteRemoved(ServerMailBox::Unsaved& unsaved, int64_t id)
{
    // A mail added and removed between two saves ends up in `removed` alone.
    unsaved.removed.insert(id);
    unsaved.changed.erase(id);
}

// The box's oldest mail that may go to make room, or the end: one read (or, with `unreadMayGo`,
// any) with nothing left to claim.
std::vector<ServerMailBox::Mail>::iterator oldestLeaving(std::vector<ServerMailBox::Mail>& mails, int32_t box,
                                                         bool unreadMayGo)
{
    // Ids ascend along the vector, so the first match is the oldest.
    return std::find_if(mails.begin(), mails.end(), [box, unreadMayGo](const ServerMailBox::Mail& m) {
        return m.box == box && (m.read || unreadMayGo) && !ServerMailBox::hasUnclaimedRewards(m);
    });
}

size_t mailsIn(const std::vector<ServerMailBox::Mail>& mails, int32_t box)
{
    return static_cast<size_t>(std::count_if(mails.begin(), mails.end(),
                                             [box](const ServerMailBox::Mail& m) { return m.box == box; }));
}

}  // namespace

bool ServerMailBox::hasRoomFor(const Mail& mail) const
{
    if (mail.box == kSavedBox || mailsIn(mails, mail.box) < kMailsKept) return true;
    return std::any_of(mails.begin(), mails.end(), [&mail](const Mail& m) {
        return m.box == mail.box && m.read && !hasUnclaimedRewards(m);
    });
}

ServerMailBox::Mail& ServerMailBox::add(Mail mail)
{
    const int32_t box = mail.box;
    // Counting the saved box as 0 exempts it from eviction here.
    const size_t held = box == kSavedBox ? 0 : mailsIn(mails, box);
    if (held >= kMailsKept) {
        auto leaving = oldestLeaving(mails, box, false);
        // From 200 to 399 mails a box with nothing read to drop simply grows; at 400 an unread one
        // may go.
        if (leaving == mails.end() && held >= kMailsHeld) leaving = oldestLeaving(mails, box, true);
        if (leaving != mails.end()) {
            // Noted first, because the erase invalidates `leaving`.
            noteRemoved(unsaved, leaving->id);
            mails.erase(leaving);
        }
    }
    mail.id = ++lastMailId;
    unsaved.changed.insert(mail.id);
    mails.push_back(std::move(mail));
    return mails.back();
}

void ServerMailBox::removeIf(const std::function<bool(const Mail&)>& remove)
{
    std::erase_if(mails, [&](const Mail& mail) {
        if (!remove(mail)) return false;
        noteRemoved(unsaved, mail.id);
        return true;
    });
}
