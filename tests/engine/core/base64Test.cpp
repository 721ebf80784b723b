#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine.h"

namespace {

// The decoded bytes, or nothing when the decoder reports malformed text.
std::optional<std::string> decode(const std::string& text)
{
    unsigned char* out = nullptr;
    const int length = base64Decode(reinterpret_cast<const unsigned char*>(text.data()),
                                    static_cast<unsigned int>(text.size()), &out);
    if (!out) return std::nullopt;
    std::string result(reinterpret_cast<char*>(out), static_cast<size_t>(length));
    delete[] out;
    return result;
}

TEST(base64Test, DecodesGroupsPaddingAndNoise)
{
    const struct
    {
        const char* text;
        std::optional<std::string> expected;
    } cases[] = {
        {"TWFu", "Man"},
        {"TWE=", "Ma"},
        {"TQ==", "M"},
        {"TWFuTWE=", "ManMa"},
        {"+/+/", "\xfb\xff\xbf"},
        // A short group without "=" is dropped quietly.
        {"TWFuTWE", "Man"},
        {"TWFuT", "Man"},
        // Line breaks, spaces and other bytes outside the alphabet are skipped.
        {"TW\r\nFu T*WE=", "ManMa"},
        // Everything after the first "=" is ignored.
        {"TWE=TWFu", "Ma"},
        {"TWFu=TWFu", "Man"},
        // One digit cut short by "=" is an error.
        {"TWFuT=", std::nullopt},
        {"T===", std::nullopt},
        // No bytes decoded reads as failure: no buffer is handed out, so none can leak.
        {"", std::nullopt},
        {" \r\n*", std::nullopt},
        {"TWF", std::nullopt},
        {"=TWFu", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decode(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(base64Test, SizesTheOutputExactlyForLongInput)
{
    // At this length single-precision arithmetic sizes the output one byte short of the 16777221
    // bytes that 22369628 digits and a "=" decode to.
    std::string text(22369628, 'A');
    text += '=';
    const std::optional<std::string> decoded = decode(text);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), 16777221u);
    EXPECT_EQ(decoded->find_first_not_of('\0'), std::string::npos);
}

}  // namespace
