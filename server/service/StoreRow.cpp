/*
 * Reads query rows value by value and turns the first misfit into a message. each() prepares the
 * query and drives the loop: every step gets a fresh row object, the caller's reader pulls its
 * columns through the getters, and the loop stops once that row holds a problem. A bad value reads
 * as 0, false or empty, so a reader runs on to its end before the problem is seen.
 */
#include "service/StoreRow.h"

#include <limits>

StoreRow::StoreRow(sqlite3_stmt* statement, const char* table, int rowidColumn)
    : m_statement(statement), m_table(table), m_rowidColumn(rowidColumn)
{
}

void StoreRow::bad(int column, const char* why)
{
    if (!m_problem.empty()) return;
    const char* name = sqlite3_column_name(m_statement, column);
    // Values are not quoted: a row may hold a password or a letter.
    m_problem = "table " + std::string(m_table) + ", row " +
                std::to_string(sqlite3_column_int64(m_statement, m_rowidColumn)) + ", column " +
                (name != nullptr ? name : std::to_string(column)) + ": " + why;
}

bool StoreRow::typed(int column, int type, const char* what)
{
    // Must come before the value is fetched, since SQLite would convert a mismatch silently: the
    // text "abc" fetched as an integer gives 0. NULL is a type of its own, so it fails here too.
    if (sqlite3_column_type(m_statement, column) == type) return true;
    bad(column, what);
    return false;
}

int64_t StoreRow::int64(int column)
{
    return typed(column, SQLITE_INTEGER, "not a whole number") ? sqlite3_column_int64(m_statement, column) : 0;
}

int64_t StoreRow::int64Or(int column, int64_t ifNull)
{
    // Only NULL takes the fallback; a text in the column still goes through int64() and marks the
    // row.
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL ? ifNull : int64(column);
}

int32_t StoreRow::int32(int column)
{
    const int64_t value = int64(column);
    // 2147483648 is one too many: the row is marked and 0 returned. A value int64() has refused
    // arrives as 0 and passes.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        bad(column, "past the 32 bits it is kept in");
        return 0;
    }
    return static_cast<int32_t>(value);
}

bool StoreRow::flag(int column)
{
    const int64_t value = int64(column);
    // A 2 marks the row and reads as false.
    check(value == 0 || value == 1, column, "neither 0 nor 1");
    return value == 1;
}

std::string StoreRow::text(int column)
{
    // NULL is tested first so that it gives an empty text without marking the row.
    if (sqlite3_column_type(m_statement, column) == SQLITE_NULL || !typed(column, SQLITE_TEXT, "not a text"))
        return {};
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return bytes == nullptr ? std::string()
                            : std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(m_statement, column)));
}

std::string StoreRow::blob(int column)
{
    if (sqlite3_column_type(m_statement, column) == SQLITE_NULL || !typed(column, SQLITE_BLOB, "not a blob"))
        return {};
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
    // SQLite gives a null pointer for a blob of no bytes, which is an empty value and no error.
    return bytes == nullptr ? std::string()
                            : std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(m_statement, column)));
}

void StoreRow::check(bool fits, int column, const char* what)
{
    if (!fits) bad(column, what);
}

std::string StoreRow::each(sqlite3* db, const char* table, const char* sql,
                           const std::function<void(StoreRow&)>& read)
{
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    std::string problem;
    // A query of four columns has its rowid at index 3. After a failed prepare the 0 goes unused,
    // as the loop is not entered.
    const int rowid = statement != nullptr ? sqlite3_column_count(statement) - 1 : 0;
    while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        StoreRow row(statement, table, rowid);
        read(row);
        if (!row.ok()) {
            problem = row.problem();
            break;
        }
        // The step left SQLITE_ROW here, and the loop's condition asks for SQLITE_OK before it
        // steps again.
        rc = SQLITE_OK;
    }
    // An error is never taken for the end of the table.
    if (problem.empty() && rc != SQLITE_DONE) problem = "table " + std::string(table) + ": " + sqlite3_errmsg(db);
    // Comes after sqlite3_errmsg, whose text the finalize could replace.
    sqlite3_finalize(statement);
    return problem;
}
