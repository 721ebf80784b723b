/*
 * Keeps players' mailboxes in three SQLite tables: the mails, the contacts and the last mail id of
 * each box. Saving handles one player and writes only the mails his box has marked as unsaved,
 * while contacts and counter are rewritten each time. Loading runs once over each table and hands
 * its rows to the boxes of players that are already in the list. Both need the tables of the
 * schema to exist. No transaction is opened here, so a caller that wants a save to apply entirely
 * or not at all has to hold one around it.
 */
#include "mail/MailTables.h"

#include "service/StoreRow.h"
#include "service/StoreText.h"

#include <map>
#include <string>
#include <string_view>

namespace {

// Owns one prepared statement and finalizes it at the end of the scope; a copy would finalize it a
// second time, so copying is ruled out. When preparing fails the pointer is null, and save() tests
// for that before it binds anything.
struct Statement
{
    Statement(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) statement = nullptr;
    }
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Runs the bound statement to its end, ready for the next binding.
    bool done()
    {
        // The result is kept before the reset. Resetting alone leaves the old bindings in place,
        // so they are cleared too and no value of one row can slip into the next. Only SQLITE_DONE
        // counts as success: a statement that yields a row would be reported as failed.
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return rc == SQLITE_DONE;
    }
    std::string text(int column) const { return StoreText::column(statement, column); }

    sqlite3_stmt* statement = nullptr;
};

// Each pair ends with a semicolon, the last one included: {3, 500} and {7, 20} become
// "3:500;7:20;". No rewards give an empty text, which rewardsOf() reads back as no pairs.
std::string rewardsText(const std::vector<std::pair<int32_t, int64_t>>& rewards)
{
    std::string text;
    for (const auto& [property, amount] : rewards)
        text += std::to_string(property) + ":" + std::to_string(amount) + ";";
    return text;
}

// The pairs of a rewards text as rewardsText() writes it; false when it is not one.
bool rewardsOf(const std::string& text, std::vector<std::pair<int32_t, int64_t>>& rewards)
{
    const std::string_view all(text);
    size_t from = 0;
    while (from < all.size()) {
        const size_t colon = all.find(':', from);
        const size_t end = all.find(';', from);
        // Both searches start at the current pair, so a colon beyond the semicolon belongs to a
        // later pair: in "5;7:20;" the colon is at 3 and the semicolon at 1, and the text is
        // refused.
        if (colon == std::string_view::npos || end == std::string_view::npos || colon > end) return false;
        int32_t property = 0;
        int64_t amount = 0;
        // For "3:500;7:20;" the first round has colon 1 and end 5, takes "3" and the three
        // characters from 2, "500", and goes on at 6. Pairs read before a bad one stay in
        // `rewards`, so a caller must discard them on false.
        if (!StoreText::number(all.substr(from, colon - from), property) ||
            !StoreText::number(all.substr(colon + 1, end - colon - 1), amount))
            return false;
        rewards.emplace_back(property, amount);
        from = end + 1;
    }
    return true;
}

}  // namespace

namespace MailTables {

// Mail ids need to be unique only within one player, hence the double key. IF NOT EXISTS leaves a
// table that is already there as it is, so a column added to this text does not reach an existing
// database.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS mails ("
    " player INTEGER NOT NULL, id INTEGER NOT NULL, type INTEGER NOT NULL, box INTEGER NOT NULL,"
    " sender INTEGER NOT NULL, sender_name TEXT, title TEXT, content TEXT, sent_at INTEGER NOT NULL,"
    " read INTEGER NOT NULL, result INTEGER NOT NULL, claimed INTEGER NOT NULL, rewards TEXT, body BLOB,"
    " PRIMARY KEY (player, id));"
    "CREATE TABLE IF NOT EXISTS contacts ("
    " player INTEGER NOT NULL, kind INTEGER NOT NULL, contact INTEGER NOT NULL,"
    " PRIMARY KEY (player, kind, contact));"
    "CREATE TABLE IF NOT EXISTS mail_counters (player INTEGER PRIMARY KEY, last_mail INTEGER NOT NULL);";

// Stops at the first failing statement and returns false with the unsaved marks untouched, so the
// next save tries the same changes again.
bool save(sqlite3* db, const ServerPlayer& p)
{
    const ServerMailBox& box = p.mailBox;
    ServerMailBox::Unsaved& unsaved = box.unsaved;
    // Only what changed since the last save is written: a box of hundreds of mails costs a row
    // per delivery, not the whole box again.
    Statement remove(db, unsaved.whole ? "DELETE FROM mails WHERE player = ?1"
                                       : "DELETE FROM mails WHERE player = ?1 AND id = ?2");
    if (remove.statement == nullptr) return false;
    if (unsaved.whole) {
        sqlite3_bind_int64(remove.statement, 1, p.id);
        if (!remove.done()) return false;
    } else {
        // Deletions run before the inserts below. An id that was never stored deletes nothing and
        // still counts as done.
        for (int64_t id : unsaved.removed) {
            sqlite3_bind_int64(remove.statement, 1, p.id);
            sqlite3_bind_int64(remove.statement, 2, id);
            if (!remove.done()) return false;
        }
    }
    // Contacts carry no marks of what changed, so the stored ones are removed and both lists
    // written anew. Without this the plain INSERT below would collide with the rows of the last
    // save.
    Statement clearContacts(db, "DELETE FROM contacts WHERE player = ?1");
    if (clearContacts.statement == nullptr) return false;
    sqlite3_bind_int64(clearContacts.statement, 1, p.id);
    if (!clearContacts.done()) return false;
    Statement counter(db, "INSERT OR REPLACE INTO mail_counters (player, last_mail) VALUES (?1, ?2)");
    if (counter.statement == nullptr) return false;
    sqlite3_bind_int64(counter.statement, 1, p.id);
    sqlite3_bind_int64(counter.statement, 2, box.lastMailId);
    if (!counter.done()) return false;

    Statement mail(
        db,
        "INSERT OR REPLACE INTO mails (player, id, type, box, sender, sender_name, title, content, sent_at, read, "
        "result,"
        " claimed, rewards, body) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
    if (mail.statement == nullptr) return false;
    for (const ServerMailBox::Mail& m : box.mails) {
        // The loop goes over the mails still in the box, so an id marked as changed whose mail has
        // since gone writes nothing.
        if (!unsaved.whole && unsaved.changed.count(m.id) == 0) continue;
        sqlite3_stmt* s = mail.statement;
        sqlite3_bind_int64(s, 1, p.id);
        sqlite3_bind_int64(s, 2, m.id);
        sqlite3_bind_int(s, 3, m.type);
        sqlite3_bind_int(s, 4, m.box);
        sqlite3_bind_int64(s, 5, m.senderId);
        StoreText::bind(s, 6, m.senderName);
        StoreText::bind(s, 7, m.title);
        StoreText::bind(s, 8, m.content);
        sqlite3_bind_int64(s, 9, m.sentAt);
        sqlite3_bind_int(s, 10, m.read ? 1 : 0);
        sqlite3_bind_int(s, 11, m.result);
        sqlite3_bind_int(s, 12, m.claimed ? 1 : 0);
        StoreText::bind(s, 13, rewardsText(m.rewards));
        // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes, so the binding does not
        // depend on the mail's buffer.
        sqlite3_bind_blob(s, 14, m.body.data(), static_cast<int>(m.body.size()), SQLITE_TRANSIENT);
        if (!mail.done()) return false;
    }

    Statement contact(db, "INSERT INTO contacts (player, kind, contact) VALUES (?1, ?2, ?3)");
    if (contact.statement == nullptr) return false;
    for (const auto& [kind, ids] : {std::pair{1, &box.friends}, std::pair{0, &box.blocked}}) {
        for (int64_t id : *ids) {
            sqlite3_bind_int64(contact.statement, 1, p.id);
            sqlite3_bind_int(contact.statement, 2, kind);
            sqlite3_bind_int64(contact.statement, 3, id);
            if (!contact.done()) return false;
        }
    }
    // Reached only when every statement succeeded; from here on the box counts as saved.
    unsaved = ServerMailBox::Unsaved{false, {}, {}};
    return true;
}

// Returns an empty string on success, otherwise the problem of the first table that failed,
// leaving later tables unread. Mails and contacts are appended, so the boxes should come in empty.
// The map holds pointers into `players`, which must not grow or move meanwhile.
std::string load(sqlite3* db, std::vector<ServerPlayer>& players)
{
    std::map<int64_t, ServerMailBox*> byId;
    for (ServerPlayer& player : players) {
        byId[player.id] = &player.mailBox;
        // What is read is what was saved.
        player.mailBox.unsaved.whole = false;
    }
    // Each query must select the player as column 0. A row of a player who is not in the list
    // gives null and is not added to any box.
    const auto boxOf = [&](StoreRow& row) -> ServerMailBox* {
        const auto found = byId.find(row.int64(0));
        return found != byId.end() && row.ok() ? found->second : nullptr;
    };

    std::string problem =
        StoreRow::each(db, "mail_counters", "SELECT player, last_mail, rowid FROM mail_counters", [&](StoreRow& row) {
            ServerMailBox* box = boxOf(row);
            const int64_t last = row.int64(1);
            if (box != nullptr && row.ok()) box->lastMailId = last;
        });
    if (!problem.empty()) return problem;
    // Columns are read by position, so the SELECT list and the numbers below change together. The
    // order puts each box's mails in ascending id.
    problem = StoreRow::each(
        db, "mails",
        "SELECT player, id, type, box, sender, sender_name, title, content, sent_at, read, result, claimed,"
        " rewards, body, rowid FROM mails ORDER BY player, id",
        [&](StoreRow& row) {
            ServerMailBox* box = boxOf(row);
            ServerMailBox::Mail m;
            m.id = row.int64(1);
            m.type = row.int32(2);
            m.box = row.int32(3);
            m.senderId = row.int64(4);
            m.senderName = row.text(5);
            m.title = row.text(6);
            m.content = row.text(7);
            m.sentAt = row.int64(8);
            m.read = row.flag(9);
            m.result = row.int32(10);
            m.claimed = row.flag(11);
            row.check(rewardsOf(row.text(12), m.rewards), 12, "not a list of property:amount pairs");
            const std::string body = row.blob(13);
            m.body.assign(body.begin(), body.end());
            if (box != nullptr && row.ok()) box->mails.push_back(std::move(m));
        });
    if (!problem.empty()) return problem;
    // Sorted by contact id, so a list does not keep the order of adding across a restart: friends
    // added as 9, then 4 come back as 4, 9.
    return StoreRow::each(db, "contacts", "SELECT player, kind, contact, rowid FROM contacts ORDER BY player, kind, contact",
                          [&](StoreRow& row) {
                              ServerMailBox* box = boxOf(row);
                              const int32_t kind = row.int32(1);
                              const int64_t contact = row.int64(2);
                              // Has to come before the line below, which would take any kind other
                              // than 1 for a blocked player.
                              row.check(kind == 0 || kind == 1, 1, "neither 0 (blocked) nor 1 (friend)");
                              if (box != nullptr && row.ok()) (kind == 1 ? box->friends : box->blocked).push_back(contact);
                          });
}

}  // namespace MailTables
