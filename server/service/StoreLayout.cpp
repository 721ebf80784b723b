#include "service/StoreLayout.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "account/HeroStore.h"
#include "account/PlayerSettingsStore.h"
#include "alliance/AllianceStore.h"
#include "city/WonderStore.h"
#include "campaign/CampaignStore.h"
#include "chat/ChatStore.h"
#include "gear/GearStore.h"
#include "items/ItemStore.h"
#include "items/ShopStore.h"
#include "mail/MailTables.h"
#include "map/MapStore.h"
#include "quests/QuestStore.h"
#include "service/ServerStore.h"
#include "service/StoreText.h"
#include "troops/TroopStore.h"

namespace {

// Each table of the file, as of this server's layout.
const char* const kSchemas[] = {
    ServerStore::kSchema,    MapStore::kSchema,        PlayerSettingsStore::kSchema, MailTables::kSchema,
    CampaignStore::kSchema,  ItemStore::kSchema,       HeroStore::kSchema,           QuestStore::kSchema,
    GearStore::kSchema,      ShopStore::kSchema,       AllianceStore::kSchema,       AllianceStore::kHelpSchema,
    WonderStore::kSchema,    TroopStore::kSchema,      ChatStore::kSchema,
};

// What brings a file from the version before to `version`, in order; a new file is made as the
// schemas say and needs none. Version 1 is the first one kept in the file: a file without one (0)
// that holds the players table was written before, with the tables of the families its server
// knew, and the rest are made as the schemas say now (so a later step that changes a table other
// than players must allow for a file that has it so already).
struct Step
{
    int version;
    bool (*run)(sqlite3* db);  // null: the tables made as the schemas say
};

bool run(sqlite3* db, const char* sql);
bool addResourceStamps(sqlite3* db);
bool addResourceCarries(sqlite3* db);
bool forgetCardsNeverBought(sqlite3* db);

const Step kSteps[] = {
    {1, nullptr},
    {2, addResourceStamps},
    // The wonder's holder is kept.
    {3, nullptr},
    // The hospitals' healing and the chat's recent lines are kept.
    {4, nullptr},
    // The parts of a unit the stores had begun are kept.
    {5, addResourceCarries},
    // Gold cards are kept only once bought.
    {6, forgetCardsNeverBought},
    // The lair attacks left are kept.
    {7, nullptr},
    // The slots of rallies are kept.
    {8, nullptr},
};

// The columns of each table, in order.
using Layout = std::map<std::string, std::vector<std::string>>;

bool run(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The stores' stamps: a row of before has none, and its stores are counted from its first load.
// A file of version 0 may have them already (its players table made as the schema says now).
// Adds the players' column unless the file has it (a file of version 0 may).
bool addPlayersColumn(sqlite3* db, const char* column, const char* type)
{
    char* has = sqlite3_mprintf("SELECT 1 FROM pragma_table_info('players') WHERE name = %Q", column);
    sqlite3_stmt* statement = nullptr;
    const bool found =
        sqlite3_prepare_v2(db, has, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_finalize(statement);
    sqlite3_free(has);
    if (found) return true;
    const std::string add = std::string("ALTER TABLE players ADD COLUMN ") + column + " " + type;
    return run(db, add.c_str());
}

bool addResourceStamps(sqlite3* db)
{
    for (const char* column : {"food_stamp", "silver_stamp", "ore_stamp", "militia_stamp"}) {
        if (!addPlayersColumn(db, column, "INTEGER")) return false;
    }
    return true;
}

// The parts of a unit the stores had begun: a row of before has none.
bool addResourceCarries(sqlite3* db)
{
    return addPlayersColumn(db, "resource_carries", "TEXT");
}

// The cards a file of before holds were claimed without being bought (none is sold here): a card
// kept now is one bought, so they go.
bool forgetCardsNeverBought(sqlite3* db)
{
    return run(db, "DELETE FROM event_cards");
}

bool createAll(sqlite3* db)
{
    for (const char* schema : kSchemas) {
        if (!run(db, schema)) return false;
    }
    return true;
}

// The rows of a query's first column.
std::vector<std::string> firstColumn(sqlite3* db, const std::string& sql)
{
    std::vector<std::string> values;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) values.push_back(StoreText::column(statement, 0));
    }
    sqlite3_finalize(statement);
    return values;
}

Layout layoutOf(sqlite3* db)
{
    Layout layout;
    for (const std::string& table :
         firstColumn(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")) {
        // Names come from the file: quoted as SQLite quotes them.
        char* sql = sqlite3_mprintf("SELECT name FROM pragma_table_info(%Q)", table.c_str());
        layout[table] = firstColumn(db, sql);
        sqlite3_free(sql);
    }
    return layout;
}

// The layout the schemas make, read from a database in memory.
const Layout& expected()
{
    static const Layout layout = [] {
        sqlite3* db = nullptr;
        Layout made;
        if (sqlite3_open(":memory:", &db) == SQLITE_OK && createAll(db)) made = layoutOf(db);
        sqlite3_close(db);
        return made;
    }();
    return layout;
}

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// What the file lacks or holds beyond the server's tables; tables of its own are left alone.
std::string differences(const Layout& file)
{
    for (const auto& [table, columns] : expected()) {
        const auto found = file.find(table);
        if (found == file.end()) return "table " + table + " is missing";
        const std::vector<std::string>& held = found->second;
        if (held == columns) continue;
        const std::set<std::string> heldSet(held.begin(), held.end());
        const std::set<std::string> wanted(columns.begin(), columns.end());
        for (const std::string& column : columns) {
            if (heldSet.count(column) == 0) return "table " + table + " has no column " + column;
        }
        for (const std::string& column : held) {
            if (wanted.count(column) == 0) return "table " + table + " has a column this server does not know: " + column;
        }
        return "table " + table + " has its columns in another order (" + joined(held) + "; this server's: " +
               joined(columns) + ")";
    }
    return {};
}

int64_t userVersion(sqlite3* db)
{
    sqlite3_stmt* statement = nullptr;
    int64_t version = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        version = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return version;
}

std::string bringForward(sqlite3* db)
{
    const int64_t version = userVersion(db);
    const int current = StoreLayout::version();
    if (version > current) {
        return "its layout is version " + std::to_string(version) + ", newer than this server's " +
               std::to_string(current) + ": it was written by a newer server";
    }
    if (version < 0) return "its layout version " + std::to_string(version) + " is not one any server writes";
    const Layout file = layoutOf(db);
    bool known = false;
    for (const auto& [table, columns] : expected()) known = known || file.count(table) != 0;
    if (version == 0 && !known) {
        // A new file, or one of another program's: the server's tables are made beside its own,
        // as they are now.
        if (!createAll(db)) return sqlite3_errmsg(db);
    } else {
        if (version == 0 && file.count("players") == 0) return "table players is missing";
        for (const Step& step : kSteps) {
            if (step.version <= version) continue;
            const bool done = step.run != nullptr ? step.run(db) : createAll(db);
            if (!done) return "bringing it to layout " + std::to_string(step.version) + " failed: " + sqlite3_errmsg(db);
        }
    }
    const std::string differs = differences(layoutOf(db));
    if (!differs.empty()) return differs;
    if (version == current) return {};
    const std::string setVersion = "PRAGMA user_version = " + std::to_string(current);
    return run(db, setVersion.c_str()) ? std::string() : sqlite3_errmsg(db);
}

}  // namespace

namespace StoreLayout {

int version()
{
    return kSteps[std::size(kSteps) - 1].version;
}

std::string settle(sqlite3* db)
{
    if (expected().empty()) return "the server's own layout could not be made";
    // Deferred: a file already laid out is only read, and another connection's write (a test's, a
    // tool's) does not keep it from opening.
    if (!run(db, "BEGIN")) return sqlite3_errmsg(db);
    const std::string problem = bringForward(db);
    if (!problem.empty() || !run(db, "COMMIT")) {
        const std::string why = problem.empty() ? sqlite3_errmsg(db) : problem;
        run(db, "ROLLBACK");
        return why;
    }
    return {};
}

}  // namespace StoreLayout
