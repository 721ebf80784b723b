/*
 * Checks the text that CCPrettyPrinter builds for scalars, strings and nested containers. Most
 * tests go through the print helper, which sends a fresh printer to an object as a visitor and
 * returns the collected text. The expected strings fix the exact layout, down to newlines, tabs
 * and index padding, so a change in formatting shows up here first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "CountedObject.h"
#include "engine.h"

namespace {

// A new printer for each call keeps results apart, since a printer appends everything it visits.
// The level is the starting indentation in tabs.
std::string print(CCObject* object, int level = 0)
{
    CCPrettyPrinter printer(level);
    object->acceptVisitor(printer);
    return printer.getResult();
}

using CCPrettyPrinterTest = PoolTest;

TEST_F(CCPrettyPrinterTest, Scalars)
{
    // Formats with %p, so the expected text follows the platform's own pointer notation.
    auto address = [](const void* object) {
        char text[32];
        std::snprintf(text, sizeof text, "%p", object);
        return std::string(text);
    };
    CCObject plain;
    EXPECT_EQ(print(&plain), address(&plain));
    EXPECT_EQ(print(CCBool::create(true)), "true");
    EXPECT_EQ(print(CCBool::create(false)), "false");
    EXPECT_EQ(print(CCInteger::create(-3)), "-3");
    // A double box has no hook of its own: it prints as the plain object it is to a visitor.
    CCDouble real(0.5);
    EXPECT_EQ(print(&real), address(&real));
    // Calling visit directly picks the overload from the static type CCDouble, which gives six
    // decimals instead of an address.
    CCPrettyPrinter printer;
    printer.visit(&real);
    EXPECT_EQ(printer.getResult(), "0.500000");
    EXPECT_EQ(print(CCString::create("a \"quoted\"\ttext")), "a \"quoted\"\ttext");
}

TEST_F(CCPrettyPrinterTest, Arrays)
{
    // The nullptr ends the variadic list and is not an element.
    EXPECT_EQ(print(CCArray::create(CCString::create("x"), CCInteger::create(7), nullptr)),
              "\n<array>\n\t00: x\n\t01: 7\n</array>");
    EXPECT_EQ(print(CCArray::create()), "\n<array>\n\n</array>");

    CCArray* inner = CCArray::create(CCInteger::create(1), nullptr);
    CCArray* outer = CCArray::create(inner, nullptr);
    // A nested array opens with its own newline, so the outer "00: " keeps a trailing space and
    // the tag starts one tab deeper.
    EXPECT_EQ(print(outer), "\n<array>\n\t00: \n\t<array>\n\t\t00: 1\n\t</array>\n</array>");
    EXPECT_EQ(print(inner, 2), "\n\t\t<array>\n\t\t\t00: 1\n\t\t</array>");

    CCArray* many = CCArray::create();
    // Indexes are padded to at least two digits: 9 becomes 09, while 100 keeps all three.
    for (int i = 0; i <= 100; ++i) many->addObject(CCInteger::create(i));
    const std::string text = print(many);
    EXPECT_NE(text.find("\n\t09: 9\n\t10: 10\n"), std::string::npos);
    EXPECT_NE(text.find("\n\t100: 100\n</array>"), std::string::npos);
}

TEST_F(CCPrettyPrinterTest, Dictionaries)
{
    CCDictionary* dictionary = CCDictionary::create();
    dictionary->setObject(CCString::create("v"), "k");
    dictionary->setObject(CCArray::create(CCBool::create(true), nullptr), "list");
    EXPECT_EQ(print(dictionary), "\n<dict>\n\tk: v\n\tlist: \n\t<array>\n\t\t00: true\n\t</array>\n</dict>");

    CCDictionary* numbered = CCDictionary::create();
    numbered->setObject(CCInteger::create(1), 10);
    // An integer key leaves the text before the colon empty; the 10 does not appear.
    EXPECT_EQ(print(numbered), "\n<dict>\n\t: 1\n</dict>");
    EXPECT_EQ(print(CCDictionary::create()), "\n<dict>\n\n</dict>");
}

TEST_F(CCPrettyPrinterTest, SetsCloseWithANewline)
{
    CCSet set;
    EXPECT_EQ(print(&set), "\n<set>\n\n</set>\n");
    set.addObject(CCInteger::create(4));
    EXPECT_EQ(print(&set), "\n<set>\n\t4\n</set>\n");
}

// Long keys and deep nesting used to run past fixed-size formatting buffers.
TEST_F(CCPrettyPrinterTest, LongKeysAndDeepIndentationAreWrittenWhole)
{
    const std::string key(5000, 'k');
    CCDictionary* dictionary = CCDictionary::create();
    dictionary->setObject(CCInteger::create(1), key);
    EXPECT_EQ(print(dictionary, 800), "\n" + std::string(800, '\t') + "<dict>\n" + std::string(801, '\t') +
                                          key + ": 1\n" + std::string(800, '\t') + "</dict>");

    CCArray* array = CCArray::create(CCInteger::create(2), nullptr);
    EXPECT_EQ(print(array, 100), "\n" + std::string(100, '\t') + "<array>\n" + std::string(101, '\t') +
                                     "00: 2\n" + std::string(100, '\t') + "</array>");
}

TEST_F(CCPrettyPrinterTest, ClearAndIndentLevel)
{
    CCPrettyPrinter printer(0);
    // Two visits without a clear join up as "12".
    CCInteger::create(1)->acceptVisitor(printer);
    CCInteger::create(2)->acceptVisitor(printer);
    EXPECT_EQ(printer.getResult(), "12");
    printer.clear();
    EXPECT_EQ(printer.getResult(), "");
    printer.setIndentLevel(1);
    CCArray::create()->acceptVisitor(printer);
    EXPECT_EQ(printer.getResult(), "\n\t<array>\n\n\t</array>");
}

}  // namespace
