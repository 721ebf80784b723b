#pragma once

#include <sqlite3.h>

#include <string>

// Texts go to and come from the players' database whole, by their length: a NUL inside one
// must not cut it short (two ids that differ after a NUL would otherwise be saved as one).
namespace StoreText {

inline int bind(sqlite3_stmt* statement, int column, const std::string& text)
{
    return sqlite3_bind_text(statement, column, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Empty for NULL.
inline std::string column(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text == nullptr ? std::string() : std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

}  // namespace StoreText
