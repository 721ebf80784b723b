/*
 * Checks how CCString reads numbers and truth values, formats, loads raw bytes, compares and
 * copies. Several cases turn on zero bytes inside the text: some operations stop there and others
 * go on. Strings from the create functions belong to the pool, while a copy belongs to the caller.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "CountedObject.h"
#include "engine.h"

namespace {

// Packs the arguments into a va_list for initWithFormatAndValist. The attribute makes the compiler
// check them against the format, counting string as parameter 1.
__attribute__((format(printf, 2, 3))) bool format(CCString* string, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const bool ok = string->initWithFormatAndValist(format, args);
    va_end(args);
    return ok;
}

using CCStringTest = PoolTest;

TEST_F(CCStringTest, ReadsNumbersAndTruthValues)
{
    struct Case
    {
        const char* text;
        bool boolValue;
        int intValue;
        double doubleValue;
    };
    // Only an empty text, "0" and "false" count as false, and the match is exact: "False", "00"
    // and " 0" are true. Numbers read as far as they make sense, so "2.5e1" is 2 as an int,
    // stopping at the point, but 25 as a double.
    const Case cases[] = {
        {"", false, 0, 0.0},       {"0", false, 0, 0.0},     {"false", false, 0, 0.0},
        {"1", true, 1, 1.0},       {"true", true, 0, 0.0},   {"False", true, 0, 0.0},
        {"no", true, 0, 0.0},      {"00", true, 0, 0.0},     {" 0", true, 0, 0.0},
        {"42abc", true, 42, 42.0}, {"abc", true, 0, 0.0},    {" -7", true, -7, -7.0},
        {"2.5e1", true, 2, 25.0},  {"+3.75", true, 3, 3.75}, {"\t12 ", true, 12, 12.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        CCString* string = CCString::create(c.text);
        EXPECT_EQ(string->boolValue(), c.boolValue);
        EXPECT_EQ(string->intValue(), c.intValue);
        EXPECT_DOUBLE_EQ(string->doubleValue(), c.doubleValue);
        EXPECT_FLOAT_EQ(string->floatValue(), static_cast<float>(c.doubleValue));
    }
}

TEST_F(CCStringTest, CreateWithFormat)
{
    EXPECT_STREQ(CCString::createWithFormat("%s-%03d", "id", 7)->getCString(), "id-007");

    // Longer than the formatter's limit: of 150000 characters the first 102399 remain, one fewer
    // than 100 * 1024.
    const std::string huge(150000, 'q');
    CCString* cut = CCString::createWithFormat("%s", huge.c_str());
    EXPECT_EQ(cut->length(), 102399u);
    EXPECT_EQ(cut->m_sString, huge.substr(0, 102399));
}

TEST_F(CCStringTest, InitWithFormatReplacesTheText)
{
    CCString* string = CCString::create("old text");
    EXPECT_TRUE(format(string, "%d", 5));
    EXPECT_STREQ(string->getCString(), "5");
}

TEST_F(CCStringTest, CreateWithDataStopsAtTheFirstZeroByte)
{
    const unsigned char bytes[] = {'a', 0, 'b'};
    CCString* string = CCString::createWithData(bytes, 3);
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(string->m_sString, "a");

    const unsigned char unterminated[] = {'x', 'y', 'z'};
    // The size bounds the read, so the data needs no zero byte at its end: two of three bytes give
    // "xy".
    EXPECT_EQ(CCString::createWithData(unterminated, 2)->m_sString, "xy");
    EXPECT_EQ(CCString::createWithData(bytes, 0)->length(), 0u);
    // Null data yields no string at all, unlike a size of 0, which yields an empty one.
    EXPECT_EQ(CCString::createWithData(nullptr, 3), nullptr);
}

TEST_F(CCStringTest, EqualityAndComparison)
{
    CCString* x = CCString::create("same");
    CCString* y = CCString::create("same");
    EXPECT_TRUE(x->isEqual(y));
    EXPECT_FALSE(x->isEqual(CCString::create("samE")));
    // An object of another class is unequal, as is null.
    EXPECT_FALSE(x->isEqual(CCInteger::create(0)));
    EXPECT_FALSE(x->isEqual(nullptr));
    // Bytes after a zero byte count for equality.
    EXPECT_FALSE(CCString::create(std::string("a\0b", 3))->isEqual(CCString::create(std::string("a\0c", 3))));

    // Only the sign of the result is promised, so the checks below compare with 0 and not with
    // exact values.
    EXPECT_EQ(x->compare("same"), 0);
    EXPECT_LT(x->compare("samf"), 0);
    EXPECT_GT(x->compare("sam"), 0);
    EXPECT_GT(CCString::create("\xff")->compare("a"), 0);  // bytes compare unsigned
}

TEST_F(CCStringTest, CopyIsIndependent)
{
    CCString* original = CCString::create("abc");
    auto* copy = static_cast<CCString*>(original->copy());
    // The copy is not in the pool: its single reference is the caller's, hence the release below.
    EXPECT_EQ(copy->retainCount(), 1u);
    EXPECT_TRUE(copy->isEqual(original));
    // Changing the copy shows that the two share no text.
    format(copy, "changed");
    EXPECT_STREQ(original->getCString(), "abc");
    EXPECT_STREQ(copy->getCString(), "changed");
    copy->release();

    // The copy keeps the text up to the first zero byte.
    CCObject* cut = CCString::create(std::string("a\0b", 3))->copy();
    EXPECT_EQ(static_cast<CCString*>(cut)->length(), 1u);
    cut->release();
}

}  // namespace
