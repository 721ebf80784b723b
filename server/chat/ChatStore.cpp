/*
 * Keeps chat lines in one SQLite table that all channels share, told apart by a channel column. A
 * new line is added and its channel trimmed in one call, while a full save rewrites the table and
 * a load rebuilds the map from it. No state is held between calls, and nothing here begins,
 * commits or rolls back a transaction: that is up to the caller, who learns of a failure from the
 * returned value.
 */
#include "chat/ChatStore.h"

#include "chat/ChatLine.h"
#include "service/StoreRow.h"
#include "service/StoreStatement.h"

// As an INTEGER PRIMARY KEY the id is SQLite's rowid, and an insert that omits it gets one more
// than the table's largest.
const char* const ChatStore::kSchema =
    // The id orders a channel's lines as they were said.
    "CREATE TABLE IF NOT EXISTS chat_lines (id INTEGER PRIMARY KEY, channel INTEGER NOT NULL, line BLOB NOT NULL);";

bool ChatStore::add(sqlite3* db, int32_t channel, const WireBytes& line, size_t kept)
{
    StoreStatement insert(db, "INSERT INTO chat_lines (channel, line) VALUES (?1, ?2)");
    StoreStatement trim(db,
                        "DELETE FROM chat_lines WHERE channel = ?1 AND id NOT IN"
                        " (SELECT id FROM chat_lines WHERE channel = ?1 ORDER BY id DESC LIMIT ?2)");
    // Both statements are prepared before either runs, so a failure here leaves the table
    // untouched.
    if (insert.get() == nullptr || trim.get() == nullptr) return false;
    sqlite3_bind_int(insert.get(), 1, channel);
    sqlite3_bind_blob(insert.get(), 2, line.data(), static_cast<int>(line.size()), SQLITE_TRANSIENT);
    if (!insert.done()) return false;
    // Trimming follows the insert so that the new line counts among those kept. With 3 kept and
    // ids 4, 6, 9 and 12 in the channel, 4 goes.
    sqlite3_bind_int(trim.get(), 1, channel);
    sqlite3_bind_int64(trim.get(), 2, static_cast<sqlite3_int64>(kept));
    return trim.done();
}

bool ChatStore::drop(sqlite3* db, int32_t channel)
{
    StoreStatement clear(db, "DELETE FROM chat_lines WHERE channel = ?1");
    if (clear.get() == nullptr) return false;
    sqlite3_bind_int(clear.get(), 1, channel);
    return clear.done();
}

bool ChatStore::saveAll(sqlite3* db, const Lines& lines)
{
    StoreStatement clear(db, "DELETE FROM chat_lines");
    StoreStatement insert(db, "INSERT INTO chat_lines (channel, line) VALUES (?1, ?2)");
    if (clear.get() == nullptr || insert.get() == nullptr || !clear.done()) return false;
    // Each channel's lines go in by vector order, so their new ids repeat the order that load
    // sorts by.
    for (const auto& [channel, said] : lines) {
        for (const WireBytes& line : said) {
            sqlite3_bind_int(insert.get(), 1, channel);
            sqlite3_bind_blob(insert.get(), 2, line.data(), static_cast<int>(line.size()), SQLITE_TRANSIENT);
            if (!insert.done()) return false;
        }
    }
    return true;
}

std::string ChatStore::load(sqlite3* db, Lines& lines, size_t kept)
{
    Lines loaded;
    std::string problem = StoreRow::each(
        db, "chat_lines", "SELECT channel, line, rowid FROM chat_lines ORDER BY channel, id", [&](StoreRow& row) {
            const int32_t channel = row.int32(0);
            const std::string blob = row.blob(1);
            WireBytes line(blob.begin(), blob.end());
            // Sent to every member of the channel as it stands: only a line the chat wrote.
            row.check(ChatLine::read(line).has_value(), 1, "not a chat line");
            if (!row.ok()) return;
            std::vector<WireBytes>& said = loaded[channel];
            said.push_back(std::move(line));
            // Rows arrive oldest first, so dropping the front leaves the latest ones.
            if (said.size() > kept) said.erase(said.begin());
        });
    // The caller's map is replaced only after a load without problems; otherwise it stays as it
    // was.
    if (problem.empty()) lines = std::move(loaded);
    return problem;
}
