/*
 * Checks that safeFormat() fills in a text only when its conversions agree in number and kind with
 * the values passed, and otherwise returns the text unchanged.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine.h"
#include "framework/MISafeFormat.h"

TEST(MISafeFormatTest, ATextIsFormattedOnlyWhenItsConversionsAreTheValues)
{
    struct Case
    {
        const char* format;
        const char* shown;
    };
    // Each with one int, 42, as formatTimeAgo passes it.
    const Case cases[] = {
        {"%d sec ago", "42 sec ago"},
        {"剩余%d秒", "剩余42秒"},
        {"[%5d|%-4d]", "[%5d|%-4d]"},
        {"[%5d]", "[   42]"},
        {"%x%%", "2a%"},
        {"%%d %d", "%d 42"},
        {"no value", "no value"},
        {"%n%d", "%n%d"},
        {"%d%n", "%d%n"},
        {"%s", "%s"},
        {"%lld", "%lld"},
        {"%f", "%f"},
        {"%d %d", "%d %d"},
        {"%*d", "%*d"},
        {"%.*d", "%.*d"},
        {"%1$d", "%1$d"},
        {"%hhn", "%hhn"},
        {"%p", "%p"},
        {"%d %", "%d %"},
        {"", ""},
    };
    // A row whose two texts are equal and hold a conversion was refused: "%d %d" wants two values,
    // "%lld" a wider one. "%x%%" is accepted and gives 42 in hexadecimal, 2a, with a single
    // percent sign.
    for (const Case& c : cases) EXPECT_EQ(safeFormat(c.format, 42), c.shown) << c.format;
}

TEST(MISafeFormatTest, EachKindOfValueTakesItsOwnConversions)
{
    EXPECT_EQ(safeFormat("%s:%lld %.1f%% x%d", "gold", int64_t{25000}, 12.5f, 3), "gold:25000 12.5% x3");
    // A null string value is shown as nothing, while a null format, further down, gives an empty
    // text.
    EXPECT_EQ(safeFormat("%s|%s", "a", static_cast<const char*>(nullptr)), "a|");
    // A value of another kind than the text's conversion shows the text as it stands.
    EXPECT_EQ(safeFormat("%d", int64_t{1} << 40), "%d");
    EXPECT_EQ(safeFormat("%s", 7), "%s");
    EXPECT_EQ(safeFormat("%d", "text"), "%d");
    EXPECT_EQ(safeFormat("plain"), "plain");
    EXPECT_EQ(safeFormat("100%%"), "100%");
    EXPECT_EQ(safeFormat(nullptr, 1), "");

    // A refusal is also logged to stdout with the refused text, so the output is captured around
    // the call.
    testing::internal::CaptureStdout();
    EXPECT_EQ(safeFormat("%n", 1), "%n");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("refused format text: %n"), std::string::npos);

    CCString* string = safeFormatString("%d min", 5);
    EXPECT_STREQ(string->getCString(), "5 min");
    // The string is autoreleased, so it must be read before the pool is popped.
    CCPoolManager::sharedPoolManager()->pop();
}
