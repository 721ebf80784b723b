#pragma once

#include <sqlite3.h>

#include <charconv>
#include <string>
#include <string_view>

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

// The whole text as a decimal number of T; false when it is not one or does not fit in T.
template <typename T>
bool number(std::string_view text, T& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end;
}

}  // namespace StoreText
