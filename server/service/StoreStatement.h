#pragma once

#include <sqlite3.h>

// A statement of the players' database, prepared at its first use and kept for the connection's
// life: every save runs the same few statements, and preparing them anew each time was most of a
// small save's cost. The kept one of a text is found again among the connection's statements; while
// one is still stepping through rows, another is prepared beside it.
class StoreStatement
{
public:
    // Null (and every step failing) when it cannot be prepared.
    StoreStatement(sqlite3* db, const char* sql);
    // Reset and unbound, ready for its next use; it stays prepared.
    ~StoreStatement() { release(m_statement); }
    StoreStatement(const StoreStatement&) = delete;
    StoreStatement& operator=(const StoreStatement&) = delete;

    sqlite3_stmt* get() const { return m_statement; }
    operator sqlite3_stmt*() const { return m_statement; }
    // Runs the bound statement to its end and makes it ready for the next binding.
    bool done();

    // The kept statement of the text, prepared when there is none; null when it cannot be. Given
    // back with release().
    static sqlite3_stmt* take(sqlite3* db, const char* sql);
    static void release(sqlite3_stmt* statement);
    // Runs a statement without bindings to its end (a transaction's begin, savepoint or commit).
    static bool run(sqlite3* db, const char* sql);
    // Finalizes every statement of the connection, which may then be closed.
    static void finalizeAll(sqlite3* db);

private:
    sqlite3_stmt* m_statement = nullptr;
};
