// The mailbox: pages of a box, a mail's detail, letters between players, forwards, removal and
// saving, batch operations on a box and the rewards a mail pays.
#include <algorithm>

#include "mail/ServerMailRecords.h"
#include "protocol/MessageIds.h"
#include "quests/QuestRewards.h"
#include "service/GameService.h"
#include "service/PayloadReader.h"
#include "service/RequestTable.h"
#include "wire/WireFields.h"

namespace {

using Mail = ServerMailBox::Mail;

constexpr int32_t kMailBox = 0;
constexpr int32_t kReportsBox = 1;
constexpr int32_t kSavedBox = 2;
constexpr int32_t kLetter = 0;
constexpr size_t kPageSize = 20;
constexpr size_t kSavedMax = 100;
constexpr size_t kLongestTitle = 30 * 4;  // bytes of 30 characters
constexpr long kTitleCharactersMax = 30;
constexpr size_t kLongestContent = 500 * 4;
constexpr int32_t kAlreadyClaimed = 20019;
// A letter to a box full of mails it keeps. The composer shows nothing for a failed send, while
// every screen answers this code with its message: the writer learns that it did not go.
constexpr int32_t kRecipientBoxFull = MessageError::kUnknown;
constexpr int32_t kRemoveAll = 0;
constexpr int32_t kReadAll = 1;

bool isReport(const Mail& mail)
{
    return mail.type == 12 || mail.type == 13;
}

bool isReward(const Mail& mail)
{
    return mail.type == 1 || mail.type == 45;
}

WireFields unreadCounts(const ServerMailBox& box)
{
    const ServerMailRecords::UnreadCounts counts = ServerMailRecords::unreadCounts(box);
    return WireFields().int32(counts.mails).int32(counts.reports);
}

Mail* findMail(ServerMailBox& box, int32_t inBox, int64_t id)
{
    for (Mail& mail : box.mails) {
        if (mail.id == id && mail.box == inBox) return &mail;
    }
    return nullptr;
}

// The sender as the mail names it, with his city and hero where he is still known.
WireFields sender(RequestContext& c, const Mail& mail)
{
    if (mail.senderId < 0 && mail.senderName.empty()) return WireFields().int32(0);
    const int64_t index = ServerMailRecords::findPlayer(c.service, mail.senderId);
    return WireFields().int32(1).raw(
        index >= 0 ? ServerMailRecords::summary(c.service.player(static_cast<size_t>(index)))
                   : ServerMailRecords::summary(mail.senderId, mail.senderName, 0, 0));
}

WireBytes mailList(RequestContext& c)
{
    const int32_t box = c.in.int32();
    const int64_t cursor = c.in.int64();
    if (!c.in.ok()) return {};
    if (box < kMailBox || box > kSavedBox) return errorPayload(MessageError::kUnknown, {});
    ServerMailBox& mails = c.player().mailBox;
    std::vector<const Mail*> page;
    for (const Mail& mail : mails.mails) {
        if (mail.box == box && (cursor < 0 || mail.id < cursor)) page.push_back(&mail);
    }
    // Newest first, one page after the cursor.
    std::sort(page.begin(), page.end(), [](const Mail* a, const Mail* b) { return a->id > b->id; });
    if (page.size() > kPageSize) page.resize(kPageSize);
    WireFields w = unreadCounts(mails);
    w.int32(static_cast<int32_t>(page.size()));
    for (const Mail* mail : page) {
        w.int32(mail->type).int64(mail->id).raw(sender(c, *mail)).string(mail->title);
        w.int64(std::max<int64_t>(0, c.now - mail->sentAt)).int32(mail->read ? 1 : 0).int32(mail->result);
    }
    return replyPayload(w);
}

WireBytes mailDetail(RequestContext& c)
{
    const int32_t box = c.in.int32();
    const int64_t id = c.in.int64();
    if (!c.in.ok()) return {};
    ServerMailBox& mails = c.player().mailBox;
    Mail* mail = findMail(mails, box, id);
    if (mail == nullptr) return errorPayload(MessageError::kMissing, {});
    mail->read = true;
    mails.changed(*mail);
    WireFields w = unreadCounts(mails);
    w.int64(mail->id).raw(sender(c, *mail)).string(mail->title).string(mail->content);
    w.int64(std::max<int64_t>(0, c.now - mail->sentAt)).int32(-1);
    if (isReward(*mail)) {
        w.int32(mail->claimed ? 1 : 0).int32(static_cast<int32_t>(mail->rewards.size()));
        for (const auto& [property, amount] : mail->rewards) w.int32(1).int32(property).int64(amount);
    } else {
        w.raw(mail->body);
    }
    return replyPayload(w);
}

// The mail joins the other player's box unless he blocked the sender. False when his box is full
// of mails it keeps (unread, or with rewards to claim): the mail is refused, nothing of his goes.
bool deliver(RequestContext& c, size_t to, Mail mail)
{
    ServerPlayer& recipient = c.service.player(to);
    const ServerPlayer& from = c.player();
    const std::vector<int64_t>& blocked = recipient.mailBox.blocked;
    if (std::find(blocked.begin(), blocked.end(), from.id) != blocked.end()) return true;
    mail.box = isReport(mail) ? kReportsBox : kMailBox;
    mail.senderId = from.id;
    mail.senderName = from.name;
    mail.sentAt = c.now;
    mail.read = false;
    mail.claimed = false;
    if (!recipient.mailBox.hasRoomFor(mail)) return false;
    ServerMailRecords::receive(recipient, std::move(mail));
    c.service.savePlayer(to);
    return true;
}

// The server's own players write back at once, so a letter to one of them has its answer.
void answerLetter(RequestContext& c, const ServerPlayer& from, const std::string& title)
{
    Mail answer;
    answer.type = kLetter;
    answer.box = kMailBox;
    answer.senderId = from.id;
    answer.senderName = from.name;
    const std::string reply = "Re: " + title;
    // Characters, not bytes: UTF-8 continuation bytes are not counted.
    const auto characters = std::count_if(reply.begin(), reply.end(), [](char b) { return (b & 0xC0) != 0x80; });
    answer.title = characters <= kTitleCharactersMax ? reply : title;
    answer.content = "Well met, neighbour! Thank you for your letter. Grow strong; my gates are open to friends.";
    answer.sentAt = c.now;
    // A courtesy: a box full of mails the writer keeps does without it.
    if (!c.player().mailBox.hasRoomFor(answer)) return;
    ServerMailRecords::receive(c.player(), std::move(answer));
    c.service.savePlayer(*c.session.player);
}

bool fitsALetter(const std::string& title, const std::string& content)
{
    return !content.empty() && content.size() <= kLongestContent && title.size() <= kLongestTitle;
}

// A letter without a recipient goes to every member of the writer's alliance, the writer
// included. A member whose box is full, or who blocked the writer, goes without it; the others
// still get theirs. Server-made members have no box, and the server's own players don't answer
// a letter to them all.
WireBytes sendToAlliance(RequestContext& c, const std::string& title, const std::string& content)
{
    const ServerPlayer& writer = c.player();
    const ServerAlliances::Alliance* alliance = c.service.alliances().find(writer.allianceId);
    if (alliance == nullptr || alliance->member(writer.id) == nullptr) return errorPayload(MessageError::kNoAlliance, {});
    if (!fitsALetter(title, content)) return errorPayload(MessageError::kUnknown, {});
    for (const ServerAlliances::Member& member : alliance->members) {
        const int64_t index = ServerMailRecords::findPlayer(c.service, member.id);
        if (index < 0) continue;
        Mail letter;
        letter.type = kLetter;
        letter.title = title;
        letter.content = content;
        deliver(c, static_cast<size_t>(index), std::move(letter));
    }
    return replyPayload({});
}

WireBytes sendMail(RequestContext& c)
{
    const int64_t to = c.in.int64();
    const std::string title = c.in.string();
    const std::string content = c.in.string();
    if (!c.in.ok()) return {};
    if (to < 0) return sendToAlliance(c, title, content);
    const int64_t index = ServerMailRecords::findPlayer(c.service, to);
    if (index < 0) return errorPayload(MessageError::kMissing, {});
    if (!fitsALetter(title, content)) return errorPayload(MessageError::kUnknown, {});
    Mail letter;
    letter.type = kLetter;
    letter.title = title;
    letter.content = content;
    if (!deliver(c, static_cast<size_t>(index), std::move(letter)))
        return errorPayload(kRecipientBoxFull, {});
    const ServerPlayer& recipient = c.service.player(static_cast<size_t>(index));
    if (recipient.seeded && recipient.id != c.player().id) answerLetter(c, recipient, title);
    return replyPayload({});
}

WireBytes forwardMail(RequestContext& c)
{
    const int32_t box = c.in.int32();
    const int64_t id = c.in.int64();
    const int64_t to = c.in.int64();
    const std::string note = c.in.string();
    if (!c.in.ok()) return {};
    const Mail* mail = findMail(c.player().mailBox, box, id);
    const int64_t index = ServerMailRecords::findPlayer(c.service, to);
    if (mail == nullptr || index < 0) return errorPayload(MessageError::kMissing, {});
    if (note.size() > kLongestTitle) return errorPayload(MessageError::kUnknown, {});
    Mail copy = *mail;
    if (!note.empty()) copy.title = note;
    // A forwarded reward pays nothing again.
    if (isReward(copy)) copy.rewards.clear();
    if (!deliver(c, static_cast<size_t>(index), std::move(copy))) return errorPayload(kRecipientBoxFull, {});
    return replyPayload({});
}

WireBytes removeMail(RequestContext& c)
{
    const int32_t box = c.in.int32();
    const int64_t id = c.in.int64();
    if (!c.in.ok()) return {};
    ServerMailBox& mails = c.player().mailBox;
    if (findMail(mails, box, id) == nullptr) return errorPayload(MessageError::kMissing, {});
    mails.removeIf([&](const Mail& m) { return m.id == id; });
    return replyPayload(unreadCounts(mails));
}

WireBytes saveMail(RequestContext& c)
{
    const int32_t box = c.in.int32();
    const int64_t id = c.in.int64();
    if (!c.in.ok()) return {};
    ServerMailBox& mails = c.player().mailBox;
    Mail* mail = box == kSavedBox ? nullptr : findMail(mails, box, id);
    if (mail == nullptr) return errorPayload(MessageError::kMissing, {});
    const auto saved = std::count_if(mails.mails.begin(), mails.mails.end(),
                                     [](const Mail& m) { return m.box == kSavedBox; });
    if (static_cast<size_t>(saved) >= kSavedMax) return errorPayload(MessageError::kMaxLevel, {});
    mail->box = kSavedBox;
    mails.changed(*mail);
    return replyPayload({});
}

WireBytes batchMail(RequestContext& c)
{
    const int32_t box = c.in.int32();
    const int32_t operation = c.in.int32();
    if (!c.in.ok()) return {};
    ServerMailBox& mails = c.player().mailBox;
    if (operation == kRemoveAll) {
        mails.removeIf([box](const Mail& m) { return m.box == box; });
    } else if (operation == kReadAll) {
        for (Mail& mail : mails.mails) {
            if (mail.box != box || mail.read) continue;
            mail.read = true;
            mails.changed(mail);
        }
    } else {
        return errorPayload(MessageError::kUnknown, {});
    }
    return replyPayload(unreadCounts(mails));
}

WireBytes claimReward(RequestContext& c)
{
    const int64_t id = c.in.int64();
    if (!c.in.ok()) return {};
    ServerPlayer& player = c.player();
    Mail* mail = nullptr;
    for (Mail& candidate : player.mailBox.mails) {
        if (candidate.id == id) mail = &candidate;
    }
    if (mail == nullptr || !isReward(*mail)) return errorPayload(MessageError::kMissing, {});
    if (mail->claimed) return errorPayload(kAlreadyClaimed, {});
    mail->claimed = true;
    player.mailBox.changed(*mail);
    WireFields notices;
    int32_t count = 0;
    WireFields each;
    for (const auto& [property, amount] : mail->rewards) {
        int64_t* stock = QuestRewards::wideStock(player, property);
        if (stock == nullptr) continue;
        *stock += amount;
        each.int32(0).int64(amount).int32(property).int64(*stock);
        ++count;
    }
    return replyPayload(notices.int32(count).raw(each));
}

}  // namespace

void addMailRequests(RequestTable& table)
{
    using Access = RequestTable::Access;
    table.add(MessageId::kQueryMailList, mailList, Access::Player, false);
    table.add(MessageId::kQueryMailDetail, mailDetail, Access::Player, true);
    table.add(MessageId::kSendMail, sendMail, Access::Player, false);
    table.add(MessageId::kRemoveMail, removeMail, Access::Player, true);
    table.add(MessageId::kSaveMail, saveMail, Access::Player, true);
    table.add(MessageId::kForwardMail, forwardMail, Access::Player, false);
    table.add(MessageId::kHandleBatchMail, batchMail, Access::Player, true);
    table.add(MessageId::kClaimMailReward, claimReward, Access::Player, true);
}
