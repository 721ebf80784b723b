/*
 * Hands out prepared statements by their SQL text, with the connection's own statement list as the
 * cache. A caller takes one, binds and steps it, and done() or the destructor resets it for the
 * next taker.
 */
#include "service/StoreStatement.h"

#include <cstring>

StoreStatement::StoreStatement(sqlite3* db, const char* sql) : m_statement(take(db, sql)) {}

sqlite3_stmt* StoreStatement::take(sqlite3* db, const char* sql)
{
    if (db == nullptr) return nullptr;
    for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s != nullptr; s = sqlite3_next_stmt(db, s)) {
        const char* text = sqlite3_sql(s);
        // The match is byte for byte, so another spacing of the same SQL prepares a second
        // statement.
        if (text != nullptr && std::strcmp(text, sql) == 0 && sqlite3_stmt_busy(s) == 0) return s;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return statement;
}

void StoreStatement::release(sqlite3_stmt* statement)
{
    if (statement == nullptr) return;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

bool StoreStatement::done()
{
    if (m_statement == nullptr) return false;
    const int rc = sqlite3_step(m_statement);
    // Reset whatever the step gave; a statement that returns a row therefore ends here with false.
    release(m_statement);
    return rc == SQLITE_DONE;
}

bool StoreStatement::run(sqlite3* db, const char* sql)
{
    StoreStatement statement(db, sql);
    return statement.done();
}

// No StoreStatement may outlive this call, as its destructor would reset a finalized statement.
void StoreStatement::finalizeAll(sqlite3* db)
{
    if (db == nullptr) return;
    while (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr)) sqlite3_finalize(s);
}
