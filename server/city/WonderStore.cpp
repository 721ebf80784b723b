/*
 * Writes the wonder's hold to two tables and reads it back. A save empties both tables, then
 * inserts at most one hold row and one row for each held title, so old rows need no comparing. A
 * load fills a Hold of its own and passes it to restore() only when both tables were read without
 * a problem, so a failed load leaves the wonder as it was.
 */
#include "city/WonderStore.h"

#include "service/StoreRow.h"
#include "service/StoreStatement.h"
#include "service/StoreText.h"

const char* const WonderStore::kSchema =
    "CREATE TABLE IF NOT EXISTS wonder (alliance INTEGER NOT NULL, alliance_name TEXT NOT NULL,"
    " king INTEGER NOT NULL, control_end INTEGER NOT NULL, taxed INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS wonder_titles (title INTEGER PRIMARY KEY, holder INTEGER NOT NULL);";

bool WonderStore::save(sqlite3* db, const ServerWonder& wonder)
{
    if (db == nullptr) return false;
    // All four statements are prepared before the first delete runs, so one that cannot be
    // prepared ends the save with both tables untouched.
    StoreStatement clearHold(db, "DELETE FROM wonder");
    StoreStatement clearTitles(db, "DELETE FROM wonder_titles");
    StoreStatement hold(db, "INSERT INTO wonder (alliance, alliance_name, king, control_end, taxed) VALUES (?1, ?2, ?3, ?4, ?5)");
    StoreStatement title(db, "INSERT INTO wonder_titles (title, holder) VALUES (?1, ?2)");
    if (clearHold.get() == nullptr || clearTitles.get() == nullptr || hold.get() == nullptr || title.get() == nullptr ||
        !clearHold.done() || !clearTitles.done())
        return false;
    const ServerWonder::Hold held = wonder.hold();
    // A vacant wonder is saved as two empty tables, which load() reads back as vacant.
    if (held.allianceId == -1) return true;
    sqlite3_bind_int64(hold.get(), 1, held.allianceId);
    StoreText::bind(hold.get(), 2, held.allianceName);
    sqlite3_bind_int64(hold.get(), 3, held.kingId);
    sqlite3_bind_int64(hold.get(), 4, held.controlEnd);
    sqlite3_bind_int(hold.get(), 5, held.taxed ? 1 : 0);
    // From here on a false return leaves the old rows deleted and the new ones incomplete, so the
    // caller has to roll its transaction back.
    if (!hold.done()) return false;
    for (const auto& [id, holder] : held.holders) {
        sqlite3_bind_int(title.get(), 1, id);
        sqlite3_bind_int64(title.get(), 2, holder);
        if (!title.done()) return false;
    }
    return true;
}

std::string WonderStore::load(sqlite3* db, ServerWonder& wonder)
{
    if (db == nullptr) return "no file";
    ServerWonder::Hold held;
    std::string problem = StoreRow::each(
        db, "wonder", "SELECT alliance, alliance_name, king, control_end, taxed, rowid FROM wonder", [&](StoreRow& row) {
            ServerWonder::Hold read;
            read.allianceId = row.int64(0);
            read.allianceName = row.text(1);
            read.kingId = row.int64(2);
            read.controlEnd = row.int64(3);
            read.taxed = row.flag(4);
            // Only a row read whole counts; if there are several, the last one stands.
            if (row.ok()) held = std::move(read);
        });
    if (!problem.empty()) return problem;
    problem = StoreRow::each(db, "wonder_titles", "SELECT title, holder, rowid FROM wonder_titles", [&](StoreRow& row) {
        const int32_t id = row.int32(0);
        const int64_t holder = row.int64(1);
        if (row.ok()) held.holders[id] = holder;
    });
    if (!problem.empty()) return problem;
    // Titles are only held under a holder.
    if (held.allianceId == -1) held.holders.clear();
    wonder.restore(held);
    return {};
}
