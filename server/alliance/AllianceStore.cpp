#include "alliance/AllianceStore.h"

#include "service/StoreStatement.h"
#include "service/StoreText.h"

#include <map>
#include <string>
#include <type_traits>
#include <vector>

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
    " target INTEGER, start_ms INTEGER, rally INTEGER, move INTEGER, troop INTEGER, troops INTEGER);";

const char* const AllianceStore::kHelpSchema =
    "CREATE TABLE IF NOT EXISTS alliance_help (player INTEGER NOT NULL, order_id INTEGER NOT NULL,"
    " position INTEGER NOT NULL, helper INTEGER);";

namespace {

// Prepared statements of one save or load, made ready for their next use together.
class Statements
{
public:
    explicit Statements(sqlite3* db) : m_db(db) {}
    ~Statements()
    {
        for (sqlite3_stmt* s : m_all) StoreStatement::release(s);
    }
    Statements(const Statements&) = delete;
    Statements& operator=(const Statements&) = delete;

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
    [[maybe_unused]] auto bind = [&](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::string>) {
            StoreText::bind(s, column++, value);
        } else {
            sqlite3_bind_int64(s, column++, static_cast<sqlite3_int64>(value));
        }
    };
    (bind(values), ...);
    const bool done = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return done;
}

std::string text(sqlite3_stmt* s, int column)
{
    return StoreText::column(s, column);
}

int32_t int32At(sqlite3_stmt* s, int column)
{
    return static_cast<int32_t>(sqlite3_column_int64(s, column));
}

bool writeAll(sqlite3* db, const ServerAlliances& alliances)
{
    Statements prepare(db);
    for (const char* table : {"alliance_counters", "alliances", "alliance_members", "alliance_applicants",
                              "alliance_gifts", "alliance_gift_claims", "alliance_wars"}) {
        if (!run(prepare((std::string("DELETE FROM ") + table).c_str()))) return false;
    }
    if (!run(prepare("INSERT INTO alliance_counters VALUES (?1, ?2)"), alliances.lastAllianceId,
             alliances.lastGiftId))
        return false;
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
        int64_t position = 0;
        for (const ServerAlliances::Member& m : a.members) {
            if (!run(member, a.id, position++, m.id, m.name, m.row, m.column, m.title, m.loyalty, m.totalLoyalty))
                return false;
        }
        position = 0;
        for (int64_t player : a.applicants) {
            if (!run(applicant, a.id, position++, player)) return false;
        }
        for (const ServerAlliances::Gift& g : a.gifts) {
            if (!run(gift, a.id, g.id, g.buyer, g.quality, g.level, g.expires)) return false;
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
    return true;
}

}  // namespace

bool AllianceStore::save(sqlite3* db, const ServerAlliances& alliances)
{
    return db != nullptr && writeAll(db, alliances);
}

void AllianceStore::load(sqlite3* db, ServerAlliances& alliances)
{
    if (db == nullptr || sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return;
    Statements prepare(db);
    alliances.all().clear();
    sqlite3_stmt* s = prepare("SELECT last_alliance, last_gift FROM alliance_counters");
    if (s != nullptr && sqlite3_step(s) == SQLITE_ROW) {
        alliances.lastAllianceId = sqlite3_column_int64(s, 0);
        alliances.lastGiftId = int32At(s, 1);
    }
    std::map<int64_t, size_t> byId;
    s = prepare("SELECT id, name, description, portrait, experience, recruit_type, requirement, gift_level,"
                " gift_experience FROM alliances ORDER BY id");
    while (s != nullptr && sqlite3_step(s) == SQLITE_ROW) {
        ServerAlliances::Alliance a;
        a.id = sqlite3_column_int64(s, 0);
        a.name = text(s, 1);
        a.description = text(s, 2);
        a.portrait = int32At(s, 3);
        a.experience = sqlite3_column_int64(s, 4);
        a.recruitType = int32At(s, 5);
        a.requirement = sqlite3_column_int64(s, 6);
        a.giftLevel = int32At(s, 7);
        a.giftExperience = sqlite3_column_int64(s, 8);
        byId[a.id] = alliances.all().size();
        alliances.all().push_back(std::move(a));
    }
    auto owner = [&](sqlite3_stmt* row) -> ServerAlliances::Alliance* {
        const auto found = byId.find(sqlite3_column_int64(row, 0));
        return found == byId.end() ? nullptr : &alliances.all()[found->second];
    };
    s = prepare("SELECT alliance, id, name, row, col, title, loyalty, total_loyalty FROM alliance_members"
                " ORDER BY alliance, position");
    while (s != nullptr && sqlite3_step(s) == SQLITE_ROW) {
        ServerAlliances::Alliance* a = owner(s);
        if (a == nullptr) continue;
        ServerAlliances::Member m;
        m.id = sqlite3_column_int64(s, 1);
        m.name = text(s, 2);
        m.row = int32At(s, 3);
        m.column = int32At(s, 4);
        m.title = int32At(s, 5);
        m.loyalty = sqlite3_column_int64(s, 6);
        m.totalLoyalty = sqlite3_column_int64(s, 7);
        a->members.push_back(std::move(m));
    }
    s = prepare("SELECT alliance, player FROM alliance_applicants ORDER BY alliance, position");
    while (s != nullptr && sqlite3_step(s) == SQLITE_ROW) {
        if (ServerAlliances::Alliance* a = owner(s)) a->applicants.push_back(sqlite3_column_int64(s, 1));
    }
    std::map<int32_t, ServerAlliances::Gift*> gifts;
    s = prepare("SELECT alliance, id, buyer, quality, level, expires FROM alliance_gifts ORDER BY alliance, id");
    while (s != nullptr && sqlite3_step(s) == SQLITE_ROW) {
        ServerAlliances::Alliance* a = owner(s);
        if (a == nullptr) continue;
        ServerAlliances::Gift g;
        g.id = int32At(s, 1);
        g.buyer = text(s, 2);
        g.quality = int32At(s, 3);
        g.level = int32At(s, 4);
        g.expires = sqlite3_column_int64(s, 5);
        a->gifts.push_back(std::move(g));
    }
    s = prepare("SELECT alliance, order_id, leader, target, start_ms, rally, move, troop, troops FROM alliance_wars"
                " ORDER BY alliance, position");
    while (s != nullptr && sqlite3_step(s) == SQLITE_ROW) {
        ServerAlliances::Alliance* a = owner(s);
        if (a == nullptr) continue;
        ServerAlliances::War w;
        w.order = int32At(s, 1);
        w.leader = sqlite3_column_int64(s, 2);
        w.target = sqlite3_column_int64(s, 3);
        w.start = sqlite3_column_int64(s, 4);
        w.rally = sqlite3_column_int64(s, 5);
        w.move = sqlite3_column_int64(s, 6);
        w.troop = int32At(s, 7);
        w.troops = int32At(s, 8);
        a->wars.push_back(w);
    }
    for (ServerAlliances::Alliance& a : alliances.all()) {
        for (ServerAlliances::Gift& g : a.gifts) gifts[g.id] = &g;
    }
    s = prepare("SELECT gift, player FROM alliance_gift_claims");
    while (s != nullptr && sqlite3_step(s) == SQLITE_ROW) {
        const auto gift = gifts.find(int32At(s, 0));
        if (gift != gifts.end()) gift->second->claimedBy.push_back(sqlite3_column_int64(s, 1));
    }
}

bool AllianceStore::saveHelp(sqlite3* db, const ServerPlayer& player)
{
    Statements prepare(db);
    if (!run(prepare("DELETE FROM alliance_help WHERE player = ?1"), player.id)) return false;
    sqlite3_stmt* insert = prepare("INSERT INTO alliance_help VALUES (?1, ?2, ?3, ?4)");
    for (const ServerAllianceHelp::Asked& asked : player.allianceHelp.asked) {
        // Position 0 and no helper mark the asking itself.
        if (!run(insert, player.id, asked.order, 0, -1)) return false;
        int64_t position = 1;
        for (int64_t helper : asked.helpers) {
            if (!run(insert, player.id, asked.order, position++, helper)) return false;
        }
    }
    return true;
}

void AllianceStore::loadHelp(sqlite3* db, std::vector<ServerPlayer>& players)
{
    std::map<int64_t, ServerPlayer*> byId;
    for (ServerPlayer& player : players) byId[player.id] = &player;
    Statements prepare(db);
    sqlite3_stmt* s = prepare("SELECT player, order_id, position, helper FROM alliance_help ORDER BY player, order_id, position");
    while (s != nullptr && sqlite3_step(s) == SQLITE_ROW) {
        const auto owner = byId.find(sqlite3_column_int64(s, 0));
        if (owner == byId.end()) continue;
        ServerAllianceHelp& help = owner->second->allianceHelp;
        const int32_t order = int32At(s, 1);
        if (sqlite3_column_int64(s, 2) == 0) {
            if (help.find(order) == nullptr) help.asked.push_back({order, {}});
        } else if (ServerAllianceHelp::Asked* asked = help.find(order)) {
            asked->helpers.push_back(sqlite3_column_int64(s, 3));
        }
    }
}
