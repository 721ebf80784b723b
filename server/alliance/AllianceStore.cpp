/*
 * Writes the alliances to SQLite tables and reads them back, and does the same for the help
 * players asked for. A save of the alliances empties their tables and inserts everything again
 * from memory. A load clears memory and reads parents before children, so that members,
 * applicants, gifts and wars find their alliance and claims find their gift. It stops at the first
 * table that reports a problem and passes that text up, with the tables read until then left in
 * memory.
 */
#include "alliance/AllianceStore.h"

#include "service/StoreRow.h"
#include "service/StoreStatement.h"
#include "service/StoreText.h"

#include <map>
#include <string>
#include <type_traits>
#include <vector>

// The inserts in writeAll name no columns and bind by place, so a column added or moved here needs
// the same change there. A table that already exists keeps its old columns, because of IF NOT
// EXISTS. Child rows carry the id of their alliance or gift without a declared foreign key; it is
// the load that drops a row whose parent is unknown. A position is the index in the list in
// memory.
const char* const AllianceStore::kSchema =
    "CREATE TABLE IF NOT EXISTS alliance_counters (last_alliance INTEGER, last_gift INTEGER);"
    "CREATE TABLE IF NOT EXISTS alliances (id INTEGER PRIMARY KEY, name TEXT, description TEXT, portrait INTEGER,"
    " experience INTEGER, recruit_type INTEGER, requirement INTEGER, gift_level INTEGER, gift_experience INTEGER);"
    "CREATE TABLE IF NOT EXISTS alliance_members (alliance INTEGER, position INTEGER, id INTEGER, name TEXT,"
    " row INTEGER, col INTEGER, title INTEGER, loyalty INTEGER, total_loyalty INTEGER);"
    "CREATE TABLE IF NOT EXISTS alliance_applicants (alliance INTEGER, position INTEGER, player INTEGER);"
    "CREATE TABLE IF NOT EXISTS alliance_gifts (alliance INTEGER, id INTEGER, buyer TEXT, quality INTEGER,"
    " level INTEGER, expires INTEGER);"
    "CREATE TABLE IF NOT EXISTS alliance_gift_claims (gift INTEGER, player INTEGER);"
    "CREATE TABLE IF NOT EXISTS alliance_wars (alliance INTEGER, position INTEGER, order_id INTEGER, leader INTEGER,"
    " target INTEGER, start_ms INTEGER, rally INTEGER, move INTEGER, troop INTEGER, troops INTEGER);"
    "CREATE TABLE IF NOT EXISTS alliance_rally_slots (leader INTEGER, order_id INTEGER, position INTEGER,"
    " unlocked INTEGER, reserved INTEGER, occupant INTEGER, march INTEGER);";

// One asking spreads over several rows. Order 7 with helpers 11 and 12 is stored as (7, 0, -1),
// (7, 1, 11) and (7, 2, 12), so an asking that nobody has helped with yet still leaves a row.
const char* const AllianceStore::kHelpSchema =
    "CREATE TABLE IF NOT EXISTS alliance_help (player INTEGER NOT NULL, order_id INTEGER NOT NULL,"
    " position INTEGER NOT NULL, helper INTEGER);";

namespace {

// Prepared statements of one save or load, made ready for their next use together.
class Statements
{
public:
    explicit Statements(sqlite3* db) : m_db(db) {}
    // Runs on the early returns of a failed save too, so the statements taken are given back on
    // each way out.
    ~Statements()
    {
        for (sqlite3_stmt* s : m_all) StoreStatement::release(s);
    }
    // A copy would release the same statements a second time.
    Statements(const Statements&) = delete;
    Statements& operator=(const Statements&) = delete;

    // The statement stays owned by this object and must not be used after it. A null is passed on
    // unrecorded; run answers false for it, so callers need no test of their own.
    sqlite3_stmt* operator()(const char* sql)
    {
        sqlite3_stmt* s = StoreStatement::take(m_db, sql);
        if (s != nullptr) m_all.push_back(s);
        return s;
    }

private:
    sqlite3* m_db;
    std::vector<sqlite3_stmt*> m_all;
};

// Binds the values in order from the first parameter, runs the statement and resets it.
template <typename... Values>
bool run(sqlite3_stmt* s, const Values&... values)
{
    if (s == nullptr) return false;
    int column = 1;
    // With no values the fold below expands to nothing and the lambda goes unused, as for the
    // plain deletes. The comma fold runs from left to right, so the order of the arguments is the
    // order of the parameters.
    [[maybe_unused]] auto bind = [&](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        // Strings are bound as text and the rest is cast to a 64-bit integer, so a fractional
        // value would lose its fraction here.
        if constexpr (std::is_same_v<T, std::string>) {
            StoreText::bind(s, column++, value);
        } else {
            sqlite3_bind_int64(s, column++, static_cast<sqlite3_int64>(value));
        }
    };
    (bind(values), ...);
    // A statement that yields a row counts as failed; this is meant for inserts and deletes.
    const bool done = sqlite3_step(s) == SQLITE_DONE;
    // The reset lets the same statement be stepped again for the next row. It keeps the bound
    // values, so they are cleared separately and none carries over.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return done;
}

// Stops at the first statement that fails and returns false with the tables partly rewritten;
// rolling back the surrounding transaction is what brings the old rows back.
bool writeAll(sqlite3* db, const ServerAlliances& alliances)
{
    Statements prepare(db);
    // A table name cannot be bound as a parameter, so it is joined into the text from this fixed
    // list. The help table is absent because its rows are replaced player by player in saveHelp.
    for (const char* table : {"alliance_counters", "alliances", "alliance_members", "alliance_applicants",
                              "alliance_gifts", "alliance_gift_claims", "alliance_wars", "alliance_rally_slots"}) {
        if (!run(prepare((std::string("DELETE FROM ") + table).c_str()))) return false;
    }
    if (!run(prepare("INSERT INTO alliance_counters VALUES (?1, ?2)"), alliances.lastAllianceId,
             alliances.lastGiftId))
        return false;
    // Prepared once ahead of the loops and reused for each row.
    sqlite3_stmt* alliance = prepare("INSERT INTO alliances VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    sqlite3_stmt* member = prepare("INSERT INTO alliance_members VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    sqlite3_stmt* applicant = prepare("INSERT INTO alliance_applicants VALUES (?1, ?2, ?3)");
    sqlite3_stmt* gift = prepare("INSERT INTO alliance_gifts VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    sqlite3_stmt* claim = prepare("INSERT INTO alliance_gift_claims VALUES (?1, ?2)");
    sqlite3_stmt* war = prepare("INSERT INTO alliance_wars VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    for (const ServerAlliances::Alliance& a : alliances.all()) {
        if (!run(alliance, a.id, a.name, a.description, a.portrait, a.experience, a.recruitType, a.requirement,
                 a.giftLevel, a.giftExperience))
            return false;
        // Counts from 0 again for each list of each alliance, so the load can restore the order
        // with ORDER BY.
        int64_t position = 0;
        for (const ServerAlliances::Member& m : a.members) {
            if (!run(member, a.id, position++, m.id, m.name, m.row, m.column, m.title, m.loyalty, m.totalLoyalty))
                return false;
        }
        position = 0;
        for (int64_t player : a.applicants) {
            if (!run(applicant, a.id, position++, player)) return false;
        }
        // Gifts have no position; they come back sorted by id.
        for (const ServerAlliances::Gift& g : a.gifts) {
            if (!run(gift, a.id, g.id, g.buyer, g.quality, g.level, g.expires)) return false;
            // A claim names its gift but not the alliance, so gift ids must be unique across all
            // alliances, not just within one.
            for (int64_t player : g.claimedBy) {
                if (!run(claim, g.id, player)) return false;
            }
        }
        position = 0;
        for (const ServerAlliances::War& w : a.wars) {
            if (!run(war, a.id, position++, w.order, w.leader, w.target, w.start, w.rally, w.move, w.troop, w.troops))
                return false;
        }
    }
    sqlite3_stmt* slot = prepare("INSERT INTO alliance_rally_slots VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    // A rally has no row of its own. Leader and order are repeated on each of its slots, and one
    // without slots leaves nothing in the table.
    for (const ServerAlliances::Rally& r : alliances.rallies) {
        int64_t position = 0;
        for (const ServerAlliances::RallySlot& s : r.slots) {
            if (!run(slot, r.leader, r.order, position++, s.unlocked ? 1 : 0, s.reserved, s.occupant, s.march))
                return false;
        }
    }
    return true;
}

}  // namespace

bool AllianceStore::save(sqlite3* db, const ServerAlliances& alliances)
{
    return db != nullptr && writeAll(db, alliances);
}

// Columns are read by their index in the SELECT, so a query and the numbers in its callback must
// change together.
std::string AllianceStore::load(sqlite3* db, ServerAlliances& alliances)
{
    // Returns before the clearing below, so a missing database leaves the alliances in memory
    // untouched.
    if (db == nullptr) return "no file";
    alliances.all().clear();
    alliances.rallies.clear();
    std::string problem = StoreRow::each(
        db, "alliance_counters", "SELECT last_alliance, last_gift, rowid FROM alliance_counters", [&](StoreRow& row) {
            // Both values are read before the row is judged, so a bad row changes neither counter.
            // With no row at all the counters keep the values they had.
            const int64_t lastAlliance = row.int64(0);
            const int32_t lastGift = row.int32(1);
            if (!row.ok()) return;
            alliances.lastAllianceId = lastAlliance;
            alliances.lastGiftId = lastGift;
        });
    if (!problem.empty()) return problem;
    // Holds indexes rather than pointers, because the vector may move its alliances while it
    // grows.
    std::map<int64_t, size_t> byId;
    problem = StoreRow::each(
        db, "alliances",
        "SELECT id, name, description, portrait, experience, recruit_type, requirement, gift_level,"
        " gift_experience, rowid FROM alliances ORDER BY id",
        [&](StoreRow& row) {
            ServerAlliances::Alliance a;
            a.id = row.int64(0);
            a.name = row.text(1);
            a.description = row.text(2);
            a.portrait = row.int32(3);
            a.experience = row.int64(4);
            a.recruitType = row.int32(5);
            a.requirement = row.int64(6);
            a.giftLevel = row.int32(7);
            a.giftExperience = row.int64(8);
            if (!row.ok()) return;
            // The size before the push is the index the alliance is about to get: the third one is
            // entered as 2.
            byId[a.id] = alliances.all().size();
            alliances.all().push_back(std::move(a));
        });
    if (!problem.empty()) return problem;
    // Takes the alliance id from column 0, so each query that uses this must select it first. Null
    // for an unknown alliance or a bad row. The pointer holds because no alliance is added after
    // this point.
    const auto owner = [&](StoreRow& row) -> ServerAlliances::Alliance* {
        const auto found = byId.find(row.int64(0));
        return found == byId.end() || !row.ok() ? nullptr : &alliances.all()[found->second];
    };
    // The position is used for sorting and not read, so gaps in the numbers do no harm.
    problem = StoreRow::each(
        db, "alliance_members",
        "SELECT alliance, id, name, row, col, title, loyalty, total_loyalty, rowid FROM alliance_members"
        " ORDER BY alliance, position",
        [&](StoreRow& row) {
            ServerAlliances::Alliance* a = owner(row);
            ServerAlliances::Member m;
            m.id = row.int64(1);
            m.name = row.text(2);
            m.row = row.int32(3);
            m.column = row.int32(4);
            m.title = row.int32(5);
            m.loyalty = row.int64(6);
            m.totalLoyalty = row.int64(7);
            // The row is asked again, since owner judged it when only the first column had been
            // read.
            if (a != nullptr && row.ok()) a->members.push_back(std::move(m));
        });
    if (!problem.empty()) return problem;
    problem = StoreRow::each(db, "alliance_applicants",
                             "SELECT alliance, player, rowid FROM alliance_applicants ORDER BY alliance, position",
                             [&](StoreRow& row) {
                                 ServerAlliances::Alliance* a = owner(row);
                                 const int64_t player = row.int64(1);
                                 if (a != nullptr && row.ok()) a->applicants.push_back(player);
                             });
    if (!problem.empty()) return problem;
    problem = StoreRow::each(
        db, "alliance_gifts",
        "SELECT alliance, id, buyer, quality, level, expires, rowid FROM alliance_gifts ORDER BY alliance, id",
        [&](StoreRow& row) {
            ServerAlliances::Alliance* a = owner(row);
            ServerAlliances::Gift g;
            g.id = row.int32(1);
            g.buyer = row.text(2);
            g.quality = row.int32(3);
            g.level = row.int32(4);
            g.expires = row.int64(5);
            if (a != nullptr && row.ok()) a->gifts.push_back(std::move(g));
        });
    if (!problem.empty()) return problem;
    problem = StoreRow::each(
        db, "alliance_wars",
        "SELECT alliance, order_id, leader, target, start_ms, rally, move, troop, troops, rowid FROM alliance_wars"
        " ORDER BY alliance, position",
        [&](StoreRow& row) {
            ServerAlliances::Alliance* a = owner(row);
            ServerAlliances::War w;
            w.order = row.int32(1);
            w.leader = row.int64(2);
            w.target = row.int64(3);
            w.start = row.int64(4);
            w.rally = row.int64(5);
            w.move = row.int64(6);
            w.troop = row.int32(7);
            w.troops = row.int32(8);
            if (a != nullptr && row.ok()) a->wars.push_back(w);
        });
    if (!problem.empty()) return problem;
    // Rebuilds the rallies from their slots, so they come back sorted by leader and order rather
    // than in the order they were saved.
    problem = StoreRow::each(
        db, "alliance_rally_slots",
        "SELECT leader, order_id, unlocked, reserved, occupant, march, rowid FROM alliance_rally_slots"
        " ORDER BY leader, order_id, position",
        [&](StoreRow& row) {
            const int64_t leader = row.int64(0);
            const int32_t order = row.int32(1);
            ServerAlliances::RallySlot s;
            s.unlocked = row.int32(2) != 0;
            s.reserved = row.int64(3);
            s.occupant = row.int64(4);
            s.march = row.int32(5);
            if (!row.ok()) return;
            std::vector<ServerAlliances::Rally>& rallies = alliances.rallies;
            // A new rally starts when leader or order differs from the last one. Rows (5, 1), (5,
            // 1), (5, 2) give two rallies, with two slots and one. This works only because the
            // query keeps the slots of a rally next to each other.
            if (rallies.empty() || rallies.back().leader != leader || rallies.back().order != order)
                rallies.push_back({leader, order, {}});
            rallies.back().slots.push_back(s);
        });
    if (!problem.empty()) return problem;
    // Built once all gifts are read, since a later push could move them and leave these pointers
    // dangling. Adding claims changes only the list inside a gift.
    std::map<int32_t, ServerAlliances::Gift*> gifts;
    for (ServerAlliances::Alliance& a : alliances.all()) {
        for (ServerAlliances::Gift& g : a.gifts) gifts[g.id] = &g;
    }
    // No order is requested, so the claimants of a gift may return in another order than they were
    // saved. A claim on an unknown gift is skipped.
    return StoreRow::each(db, "alliance_gift_claims", "SELECT gift, player, rowid FROM alliance_gift_claims",
                          [&](StoreRow& row) {
                              const auto gift = gifts.find(row.int32(0));
                              const int64_t player = row.int64(1);
                              if (gift != gifts.end() && row.ok()) gift->second->claimedBy.push_back(player);
                          });
}

// Replaces the rows of this one player. A false may come after the delete has run, so here too the
// old rows depend on the caller's rollback.
bool AllianceStore::saveHelp(sqlite3* db, const ServerPlayer& player)
{
    Statements prepare(db);
    if (!run(prepare("DELETE FROM alliance_help WHERE player = ?1"), player.id)) return false;
    sqlite3_stmt* insert = prepare("INSERT INTO alliance_help VALUES (?1, ?2, ?3, ?4)");
    for (const ServerAllianceHelp::Asked& asked : player.allianceHelp.asked) {
        // Position 0 and no helper mark the asking itself.
        if (!run(insert, player.id, asked.order, 0, -1)) return false;
        // Helpers start at 1, because 0 is taken by the asking.
        int64_t position = 1;
        for (int64_t helper : asked.helpers) {
            if (!run(insert, player.id, asked.order, position++, helper)) return false;
        }
    }
    return true;
}

std::string AllianceStore::loadHelp(sqlite3* db, std::vector<ServerPlayer>& players)
{
    std::map<int64_t, ServerPlayer*> byId;
    // Points into the caller's vector, which must not grow or shrink during the load.
    for (ServerPlayer& player : players) byId[player.id] = &player;
    // The sort puts position 0 ahead of the helpers, so the asking exists by the time they are
    // attached to it.
    return StoreRow::each(
        db, "alliance_help",
        "SELECT player, order_id, position, helper, rowid FROM alliance_help ORDER BY player, order_id, position",
        [&](StoreRow& row) {
            const auto owner = byId.find(row.int64(0));
            const int32_t order = row.int32(1);
            const int64_t position = row.int64(2);
            const int64_t helper = row.int64(3);
            if (owner == byId.end() || !row.ok()) return;
            ServerAllianceHelp& help = owner->second->allianceHelp;
            if (position == 0) {
                // A second mark for the same order is ignored, so an order is not listed twice.
                if (help.find(order) == nullptr) help.asked.push_back({order, {}});
            } else if (ServerAllianceHelp::Asked* asked = help.find(order)) {
                asked->helpers.push_back(helper);
            }
        });
}
