#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <string>

// One row of the players' file as a reader takes it. Each value is checked against the type and
// range it is kept in: a value the server never wrote (a text where a number belongs, a number
// past 32 bits, a list that does not parse) is found, not taken as 0, cut short or thrown on.
// The first bad value marks the row, and problem() names its table, row and column.
class StoreRow
{
public:
    StoreRow(sqlite3_stmt* statement, const char* table, int rowidColumn);

    int64_t int64(int column);
    int32_t int32(int column);
    // `ifNull` for NULL.
    int64_t int64Or(int column, int64_t ifNull);
    // 0 or 1.
    bool flag(int column);
    // Empty for NULL.
    std::string text(int column);
    // Empty for NULL.
    std::string blob(int column);
    // Marks the column bad when `fits` is false: for what the reader parses itself.
    void check(bool fits, int column, const char* what);

    bool ok() const { return m_problem.empty(); }
    const std::string& problem() const { return m_problem; }

    // Steps the query through its rows, each handed to `read`. The query's last column must be the
    // row's rowid, which names a bad row. Returns what could not be read (the query, a step or the
    // first bad row); empty when every row was read whole.
    static std::string each(sqlite3* db, const char* table, const char* sql,
                            const std::function<void(StoreRow&)>& read);

private:
    bool typed(int column, int type, const char* what);
    void bad(int column, const char* why);

    sqlite3_stmt* m_statement;
    const char* m_table;
    int m_rowidColumn;
    std::string m_problem;
};
