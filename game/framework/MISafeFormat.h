#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

class CCString;

// Texts from data files, which can be downloaded, used as printf formats (the string table's
// "%d sec ago" and the like). A text is formatted only when its conversions are exactly the
// values the call site passes, in order; "%n", "*" widths, positional arguments and any other
// mismatch are refused, and the text is then shown as it stands.
namespace MISafeFormat {

// What a call site passes for one conversion.
enum class Kind : char { Int, Int64, Double, Text };

// Int: "%d" "%i" "%u" "%o" "%x" "%X" "%c"; Int64: the same with "ll" (no "%c"); Double: "%f"
// "%e" "%g" "%a" and their capitals, optionally with "l"; Text: "%s". Flags, a digit width and
// a digit precision are allowed; "%%" is a literal.
bool matches(const char* format, const Kind* kinds, size_t count);

// The formatted text, or the format itself (logged) when it does not match. The values after
// count are int, long long, double or const char* as the kinds say.
std::string formatChecked(const char* format, const Kind* kinds, size_t count, ...);

template <typename T>
constexpr Kind kindOf()
{
    using U = std::decay_t<T>;
    if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
        return Kind::Text;
    } else if constexpr (std::is_floating_point_v<U>) {
        return Kind::Double;
    } else {
        static_assert(std::is_integral_v<U> && sizeof(U) <= sizeof(long long), "int, int64, double or text");
        return sizeof(U) > sizeof(int) ? Kind::Int64 : Kind::Int;
    }
}

// The value as the matching printf argument; a null text prints as empty.
template <typename T>
auto passed(T value)
{
    using U = std::decay_t<T>;
    if constexpr (kindOf<U>() == Kind::Text) {
        return value != nullptr ? static_cast<const char*>(value) : "";
    } else if constexpr (kindOf<U>() == Kind::Double) {
        return static_cast<double>(value);
    } else if constexpr (kindOf<U>() == Kind::Int64) {
        return static_cast<long long>(value);
    } else {
        return static_cast<int>(value);
    }
}

}  // namespace MISafeFormat

template <typename... Args>
std::string safeFormat(const char* format, Args... values)
{
    if (format == nullptr) return std::string();
    if constexpr (sizeof...(Args) == 0) {
        return MISafeFormat::formatChecked(format, nullptr, 0);
    } else {
        static constexpr MISafeFormat::Kind kinds[] = {MISafeFormat::kindOf<Args>()...};
        return MISafeFormat::formatChecked(format, kinds, sizeof...(Args), MISafeFormat::passed(values)...);
    }
}

// The same in an autoreleased engine string (valid until the end of the frame).
CCString* safeFormatCreate(const std::string& text);

template <typename... Args>
CCString* safeFormatString(const char* format, Args... values)
{
    return safeFormatCreate(safeFormat(format, values...));
}
