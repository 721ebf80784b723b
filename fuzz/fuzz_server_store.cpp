#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "alliance/AllianceStore.h"
#include "alliance/ServerAlliances.h"
#include "chat/ChatLine.h"
#include "chat/ChatStore.h"
#include "service/GameService.h"
#include "service/ResourceList.h"
#include "service/ServerStore.h"
#include "wire/WireFrames.h"

// The local server's two readers of bytes it did not make itself in this run: the players' file,
// read at start-up, and the frames of a connection, read by its loop.
//
// Input: the first byte's low bit picks the reader.
// - The file: a file the server wrote (made once, with players, neighbours, alliances and a chat
//   line) is changed by the input's edits, then opened and read as at start-up, and a player that
//   loads is saved back. Each edit is [what][table][column][row][length][length bytes]: `what` % 4 picks a
//   value put in a cell (its type from what / 4: integer, real, text, blob or NULL), the layout
//   version, a table renamed or a column dropped.
// - The frames: [length][length bytes] chunks as they arrive, each taken from the inbox as the
//   loop takes them, one frame at a time or all at once.
namespace {

namespace fs = std::filesystem;

struct Table
{
    std::string name;
    std::vector<std::string> columns;
};

std::vector<std::string> firstColumn(sqlite3* db, const std::string& sql)
{
    std::vector<std::string> values;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW)
            values.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    sqlite3_finalize(statement);
    return values;
}

const ResourceList& resources()
{
    static const ResourceList list = ResourceList::scan(BRENNMAR_SAMPLE_RESOURCES, {});
    return list;
}

// The file as the server leaves it after a few players registered and its neighbours were seeded.
const std::string& templateFile()
{
    static const std::string path = [] {
        const std::string made = fuzz::scratchFolder() + "template.sqlite";
        {
            GameService service(resources(), {{0, 1}, {8, 1}}, [] { return 7u; }, [] { return int64_t{1000}; }, made);
            if (!service.storeOk()) std::abort();
            service.seedNeighbours();
            for (const char* id : {"2:a", "2:b"}) service.addPlayer(id);
            service.sayInChannel(1, ChatLine{service.player(0).id, "Lord", 3, 4, "Iron Vale", "hello"}.bytes());
        }
        return made;
    }();
    return path;
}

const std::vector<Table>& tables()
{
    static const std::vector<Table> all = [] {
        std::vector<Table> found;
        sqlite3* db = nullptr;
        sqlite3_open(templateFile().c_str(), &db);
        for (const std::string& name : firstColumn(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
            found.push_back({name, firstColumn(db, "SELECT name FROM pragma_table_info('" + name + "')")});
        sqlite3_close(db);
        if (found.empty()) std::abort();
        return found;
    }();
    return all;
}

int64_t numberOf(const uint8_t* bytes, size_t size)
{
    uint64_t value = 0;
    for (size_t i = 0; i < size && i < 8; ++i) value = value << 8 | bytes[i];
    return static_cast<int64_t>(value);
}

void bindValue(sqlite3_stmt* statement, unsigned type, const uint8_t* bytes, size_t size)
{
    switch (type % 5) {
        case 0:
            sqlite3_bind_int64(statement, 1, numberOf(bytes, size));
            break;
        case 1: {
            double real = 0;
            std::memcpy(&real, bytes, std::min(size, sizeof real));
            sqlite3_bind_double(statement, 1, real);
            break;
        }
        case 2:
            sqlite3_bind_text(statement, 1, reinterpret_cast<const char*>(bytes), static_cast<int>(size), SQLITE_TRANSIENT);
            break;
        case 3:
            sqlite3_bind_blob(statement, 1, bytes, static_cast<int>(size), SQLITE_TRANSIENT);
            break;
        default:
            sqlite3_bind_null(statement, 1);
    }
}

void edit(sqlite3* db, const uint8_t* data, size_t size)
{
    size_t at = 0;
    while (at + 5 <= size) {
        const uint8_t what = data[at];
        const Table& table = tables()[data[at + 1] % tables().size()];
        const std::string& column = table.columns[data[at + 2] % table.columns.size()];
        const uint8_t row = data[at + 3];
        const size_t length = std::min<size_t>(data[at + 4], size - at - 5);
        const uint8_t* bytes = data + at + 5;
        at += 5 + length;
        std::string sql;
        switch (what % 4) {
            case 0:
                sql = "UPDATE \"" + table.name + "\" SET \"" + column + "\" = ?1 WHERE rowid = (SELECT rowid FROM \"" +
                      table.name + "\" ORDER BY rowid LIMIT 1 OFFSET " + std::to_string(row) + ")";
                break;
            case 1:
                sql = "PRAGMA user_version = " + std::to_string(static_cast<int32_t>(numberOf(bytes, length)));
                break;
            case 2:
                sql = "ALTER TABLE \"" + table.name + "\" RENAME TO \"old_" + table.name + "\"";
                break;
            default:
                sql = "ALTER TABLE \"" + table.name + "\" DROP COLUMN \"" + column + "\"";
        }
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            if (sqlite3_bind_parameter_count(statement) == 1) bindValue(statement, what / 4, bytes, length);
            sqlite3_step(statement);
        }
        sqlite3_finalize(statement);
    }
}

void readFile(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::scratchFolder() + "players.sqlite";
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix, ignored);
    if (!fs::copy_file(templateFile(), path, ignored)) std::abort();
    {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        edit(db, data, size);
        sqlite3_close(db);
    }
    ServerStore store(path);
    std::vector<ServerPlayer> players = store.load();
    if (!store.ok()) return;
    static const WireBytes gameData = resources().content("gamedata.xml");
    ServerAlliances alliances(gameData);
    if (!AllianceStore::load(store.database(), alliances).empty()) return;
    ChatStore::Lines lines;
    if (!ChatStore::load(store.database(), lines, 20).empty()) return;
    if (!players.empty()) {
        players.front().food += 1;
        store.save(players.front());
    }
}

void readFrames(const uint8_t* data, size_t size)
{
    WireBytes inbox;
    size_t at = 0;
    bool oneAtATime = false;
    while (at < size) {
        const size_t length = std::min<size_t>(data[at], size - at - 1);
        inbox.insert(inbox.end(), data + at + 1, data + at + 1 + length);
        at += 1 + length;
        oneAtATime = !oneAtATime;
        std::vector<WireFrame> frames;
        if (oneAtATime) {
            while (holdsWholeFrame(inbox)) {
                std::optional<WireFrame> frame = takeFrame(inbox, 0);
                if (!frame) std::abort();
                frames.push_back(std::move(*frame));
            }
        } else {
            frames = takeFrames(inbox, 0);
        }
        // What is left is never a whole frame, and each frame holds what its length says.
        if (holdsWholeFrame(inbox) || takeFrame(inbox, 0).has_value()) std::abort();
        for (const WireFrame& frame : frames) {
            const int64_t payload = int64_t{frame.length} - 4;
            if (frame.payload.size() != static_cast<size_t>(payload < 1 ? 0 : payload)) std::abort();
            const int32_t code = frame.payload.size() >= 4 ? readBigEndian32(frame.payload.data()) : -1;
            if (frame.code != code) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    if ((data[0] & 1) == 0) {
        readFile(data + 1, size - 1);
    } else {
        readFrames(data + 1, size - 1);
    }
    return 0;
}
