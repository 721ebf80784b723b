/*
 * Checks a printf format text against the kinds of values a call site passes, and prints only when
 * the two agree. matches walks the text and hands each conversion to conversionKind, which moves
 * the shared pointer past it. formatChecked asks matches before it touches its variadic values, so
 * a refused text never reads one.
 */
#include "framework/MISafeFormat.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/CCLog.h"
#include "core/CCString.h"

namespace MISafeFormat {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The kind one conversion takes, reading it from just after its "%"; false for any form the
// call sites cannot satisfy safely.
bool conversionKind(const char*& p, Kind* kind)
{
    while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr) ++p;
    while (isDigit(*p)) ++p;
    if (*p == '.') {
        ++p;
        while (isDigit(*p)) ++p;
    }
    int longs = 0;
    while (*p == 'l' && longs < 3) {
        ++longs;
        ++p;
    }
    const char conversion = *p;
    // strchr also finds a string's terminating zero, so without this test a text ending in "%"
    // would pass as an int and p would step beyond the end.
    if (conversion == '\0') return false;
    ++p;
    if (std::strchr("diouxXc", conversion) != nullptr && longs == 0) {
        *kind = Kind::Int;
        return true;
    }
    if (std::strchr("diouxX", conversion) != nullptr && longs == 2) {
        *kind = Kind::Int64;
        return true;
    }
    if (std::strchr("fFeEgGaA", conversion) != nullptr && longs <= 1) {
        *kind = Kind::Double;
        return true;
    }
    if (conversion == 's' && longs == 0) {
        *kind = Kind::Text;
        return true;
    }
    return false;
}

}  // namespace

bool matches(const char* format, const Kind* kinds, size_t count)
{
    if (format == nullptr) return false;
    size_t used = 0;
    for (const char* p = format; *p != '\0';) {
        if (*p++ != '%') continue;
        if (*p == '%') {
            ++p;
            continue;
        }
        Kind kind;
        if (!conversionKind(p, &kind)) return false;
        // The count is tested first because kinds is null when no values are passed.
        if (used >= count || kinds[used] != kind) return false;
        ++used;
    }
    return used == count;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
std::string formatChecked(const char* format, const Kind* kinds, size_t count, ...)
{
    if (format == nullptr) return std::string();
    if (!matches(format, kinds, count)) {
        CCLog("refused format text: %s", format);
        return format;
    }
    va_list args;
    va_start(args, count);
    va_list measure;
    va_copy(measure, args);
    // Measuring uses up its va_list, so it works on a copy and args stays fresh for the real
    // print.
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text;
    if (length > 0) {
        // One byte more for the zero vsnprintf writes, cut off again below: "%d sec" with 12 has
        // length 6, a buffer of 7 and a text of 6.
        text.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<size_t>(length));
    }
    va_end(args);
    return text;
}
#pragma GCC diagnostic pop

}  // namespace MISafeFormat

CCString* safeFormatCreate(const std::string& text)
{
    return CCString::create(text);
}
