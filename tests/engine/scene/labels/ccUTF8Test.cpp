/*
 * Checks the conversion of UTF-8 bytes to 16-bit units, the Unicode white-space test and the
 * helpers that trim, search and measure unit sequences. Conversion cases are rows of bytes, a byte
 * limit and the expected units: each text goes into a tight heap block, is converted, has its
 * count cross-checked and is then compared. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine.h"

namespace {

using Units = std::vector<unsigned short>;

// The text in a heap block of exactly its length plus the terminator, so that reading past the
// terminator is caught by the address sanitizer.
std::unique_ptr<char[]> exactText(const std::string& bytes)
{
    auto text = std::make_unique<char[]>(bytes.size() + 1);
    std::memcpy(text.get(), bytes.data(), bytes.size());
    text[bytes.size()] = '\0';
    return text;
}

// For each input this also checks that the reported count agrees with cc_utf8_strlen and that a 0
// unit follows the last one. The caller owns the converter's array, so the units are copied out
// before delete[].
Units toUnits(const std::string& bytes, int maxBytes = -1)
{
    const auto text = exactText(bytes);
    int count = -1;
    unsigned short* units = cc_utf8_to_utf16(text.get(), maxBytes, &count);
    EXPECT_EQ(count, cc_utf8_strlen(text.get(), maxBytes));
    EXPECT_EQ(units[count], 0);
    Units result(units, units + count);
    delete[] units;
    return result;
}

TEST(ccUTF8Test, DecodesOneUnitPerCharacter)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        int maxBytes;
        Units units;
    };
    // A unit is the low 16 bits of the decoded value: F0 9F 98 80 is U+1F600 and gives F600. The
    // lead byte alone fixes how many bytes are skipped, so E9 61 62 63 spends three bytes on one
    // FFFF and resumes at 63. Some literals are split because a hex escape would swallow a
    // following 'a' or 'b'.
    const Case cases[] = {
        {"ascii, 2 and 3 bytes", "a\xC3\xA9\xE2\x82\xAC", -1, {0x61, 0xE9, 0x20AC}},
        {"4 bytes keep the low 16 bits", "\xF0\x9F\x98\x80", -1, {0xF600}},
        {"a broken sequence still skips by its lead", "\xE9\x61\x62\x63", -1, {0xFFFF, 0x63}},
        {"5-byte lead", "\xF8\x88\x80\x81\x81", -1, {0x0041}},
        {"6-byte lead", "\xFC\x84\x80\x80\x81\x82x", -1, {0x0042, 'x'}},
        {"stray continuation byte and FE, FF", "\x80"
                                               "a\xFE\xFF",
         -1,
         {0xFFFF, 'a', 0xFFFF, 0xFFFF}},
        {"sequence cut by the terminator", "a\xE2\x82", -1, {'a', 0xFFFF}},
        {"6-byte lead cut by the terminator", "\xFC\x84", -1, {0xFFFF}},
        {"4-byte lead alone", "\xF0", -1, {0xFFFF}},
        // A 0 unit would end the 16-bit text before its count.
        {"U+10000 is not a terminator", "\xF0\x90\x80\x80" "b", -1, {0xFFFF, 'b'}},
        {"overlong U+0000 is not a terminator", "\xC0\x80" "b", -1, {0xFFFF, 'b'}},
        {"empty", "", -1, {}},
        {"byte limit", "abc", 2, {'a', 'b'}},
        {"sequence cut by the byte limit", "\xC3\xA9z", 1, {0xFFFF}},
        {"limit past the terminator", "ab", 10, {'a', 'b'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(toUnits(c.bytes, c.maxBytes), c.units);
    }

    EXPECT_EQ(cc_utf8_strlen(nullptr, -1), 0);
    int count = -1;
    // Null text still yields an allocated, terminated array, which must be freed like the others.
    unsigned short* none = cc_utf8_to_utf16(nullptr, -1, &count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(none[0], 0);
    delete[] none;
}

TEST(ccUTF8Test, WhiteSpaceIsExactlyTheUnicodeSet)
{
    std::set<unsigned int> spaces = {32, 133, 160, 5760, 8232, 8233, 8239, 8287, 12288};
    for (unsigned int c = 9; c <= 13; ++c) spaces.insert(c);
    for (unsigned int c = 8192; c <= 8202; ++c) spaces.insert(c);
    // The counter is wider than 16 bits because an unsigned short could never exceed 0xFFFF and
    // the loop would not end.
    for (unsigned int c = 0; c <= 0xFFFF; ++c) {
        ASSERT_EQ(isspace_unicode(static_cast<unsigned short>(c)), spaces.count(c) == 1) << c;
    }
}

TEST(ccUTF8Test, TrimsTrailingWhiteSpaceAndFindsTheLastOtherUnit)
{
    struct Case
    {
        Units before;
        Units trimmed;
    };
    // Only the tail is trimmed: a leading space stays, and 0x3000 and 0x00A0 count as white space.
    const Case trims[] = {
        {{'a', 'b', ' ', '\n', ' '}, {'a', 'b'}},
        {{'a', 'b'}, {'a', 'b'}},
        {{' ', ' ', ' '}, {}},
        {{}, {}},
        {{' ', 'a', 0x3000, 0x00A0}, {' ', 'a'}},
    };
    for (const Case& c : trims) {
        Units units = c.before;
        cc_utf8_trim_ws(&units);
        EXPECT_EQ(units, c.trimmed);
    }

    // The result is an index, or -1 when no other unit exists.
    EXPECT_EQ(cc_utf8_find_last_not_char({'a', ' ', ' '}, ' '), 0);
    EXPECT_EQ(cc_utf8_find_last_not_char({' ', 'b', ' '}, ' '), 1);
    EXPECT_EQ(cc_utf8_find_last_not_char({' ', ' ', ' '}, ' '), -1);
    EXPECT_EQ(cc_utf8_find_last_not_char({}, ' '), -1);

    const unsigned short text[] = {'h', 0xE9, '\n', 0};
    EXPECT_EQ(cc_wcslen(text), 3);
    EXPECT_EQ(cc_utf16_vec_from_utf16_str(text), (Units{'h', 0xE9, '\n'}));
    EXPECT_TRUE(cc_utf16_vec_from_utf16_str(nullptr).empty());
}

}  // namespace
