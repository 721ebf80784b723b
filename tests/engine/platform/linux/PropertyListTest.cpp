/*
 * Checks PropertyList in both directions: parse() turns XML text into a tree of values, and
 * toXml() or writeFile() turns a tree back into text. The round-trip tests build a tree in code,
 * write it, parse the result and compare keys and values, because a character that is escaped
 * wrongly shows up only after both steps. Dictionaries keep their keys in order, so comparing the
 * key lists also checks the order. The remaining tests cover refused input, the conversion of
 * values to numbers and truth, and the replacement of a file on disk.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/linux/PropertyList.h"
#include "support/TemporaryFolder.h"

namespace {

bool parse(const std::string& text, PropertyList& out)
{
    return PropertyList::parse(text.data(), text.size(), out);
}

std::string wrap(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">" + body + "</plist>";
}

TEST(PropertyListTest, RefusesWhatIsNotAPropertyList)
{
    // The structural cases break nesting, the single root value, or the alternation of key and
    // value in a dictionary. The number cases cover trailing letters, no digits at all, and
    // 99999999999999999999, which is beyond a signed 64-bit integer and must be refused rather
    // than wrapped or clamped.
    const char* const cases[] = {
        "",
        "not xml at all",
        "<plist version=\"1.0\"><dict><key>a</key><string>b</string></plist>",
        "<plist version=\"1.0\"></plist>",
        "<plist version=\"1.0\"><string>a</string><string>b</string></plist>",
        "<plist version=\"1.0\"><dict><key>a</key></dict></plist>",
        "<plist version=\"1.0\"><dict><string>a</string><string>b</string></dict></plist>",
        "<plist version=\"1.0\"><dict><key>a</key><unknown/></dict></plist>",
        "<plist version=\"1.0\"><integer>12x</integer></plist>",
        "<plist version=\"1.0\"><integer></integer></plist>",
        "<plist version=\"1.0\"><integer>99999999999999999999</integer></plist>",
        "<plist version=\"1.0\"><real>two</real></plist>",
        "<plist version=\"1.0\"><array><string>a</string><bad/></array></plist>",
    };
    for (const char* text : cases) {
        PropertyList value;
        EXPECT_FALSE(parse(text, value)) << text;
    }
}

TEST(PropertyListTest, NumbersReachTheEngineAsDecimalText)
{
    // The text is normalised, not copied from the element: surrounding spaces, a plus sign and
    // leading zeros go, and an exponent is written out, so -1e3 becomes "-1000". Booleans count as
    // numbers too and give "1" or "0".
    const struct
    {
        const char* element;
        const char* text;
    } cases[] = {
        {"<integer>42</integer>", "42"},
        {"<integer> -7 </integer>", "-7"},
        {"<integer>+5</integer>", "5"},
        {"<integer>007</integer>", "7"},
        {"<real>2.5</real>", "2.5"},
        {"<real>25</real>", "25"},
        {"<real>0.1</real>", "0.1"},
        {"<real>-1e3</real>", "-1000"},
        {"<true/>", "1"},
        {"<false/>", "0"},
    };
    for (const auto& c : cases) {
        PropertyList value;
        ASSERT_TRUE(parse(wrap(c.element), value)) << c.element;
        EXPECT_TRUE(value.isNumber()) << c.element;
        EXPECT_EQ(value.numberText(), c.text) << c.element;
    }
}

TEST(PropertyListTest, WrittenXmlReadsBackTheSame)
{
    PropertyList root(PropertyList::Kind::Dictionary);
    // Markup characters, both kinds of quotes, and spaces and a line feed at the ends are the
    // parts that a missing escape or a trimming parser would damage.
    root.set("text", PropertyList::makeString("  <a> & \"b\" 'c'  \n"));
    root.set("utf8", PropertyList::makeString("\xe4\xb8\xad\xe6\x96\x87"));
    root.set("empty", PropertyList::makeString(""));
    root.set("flag", PropertyList::makeBoolean(true));
    PropertyList number(PropertyList::Kind::Integer);
    // This value does not fit in 32 bits, so a narrower conversion on either path would change it.
    number.integer = -123456789012LL;
    root.set("number", number);
    PropertyList list(PropertyList::Kind::Array);
    list.items.push_back(PropertyList::makeBoolean(false));
    list.items.push_back(PropertyList(PropertyList::Kind::Dictionary));
    root.set("list", list);

    const std::string xml = root.toXml();
    PropertyList back;
    ASSERT_TRUE(parse(xml, back)) << xml;
    // find() returns null for an unknown key and its result is dereferenced below, so a difference
    // in the keys has to stop the test here.
    ASSERT_EQ(back.keys, root.keys);
    EXPECT_EQ(back.find("text")->text, "  <a> & \"b\" 'c'  \n");
    EXPECT_EQ(back.find("utf8")->text, "\xe4\xb8\xad\xe6\x96\x87");
    EXPECT_EQ(back.find("empty")->text, "");
    EXPECT_EQ(back.find("flag")->kind, PropertyList::Kind::Boolean);
    EXPECT_TRUE(back.find("flag")->boolean);
    EXPECT_EQ(back.find("number")->integer, -123456789012LL);
    ASSERT_EQ(back.find("list")->items.size(), 2u);
    EXPECT_EQ(back.find("list")->items[1].kind, PropertyList::Kind::Dictionary);
}

TEST(PropertyListTest, CarriageReturnsReadBackByteForByte)
{
    TemporaryFolder folder;
    const std::string path = folder.file("returns.plist");
    // These texts serve as both keys and values, so the escaping has to hold in both places.
    const char* const texts[] = {"a\rb", "line\r\nnext", "\r", "end\r", "\r\r\n\n"};
    PropertyList root(PropertyList::Kind::Dictionary);
    for (const char* text : texts) root.set(text, PropertyList::makeString(text));
    ASSERT_TRUE(PropertyList::writeFile(path, root));

    // A failed read becomes an empty string, which parse() refuses, so the test stops at the
    // assertion below.
    const std::string written = TemporaryFolder::read(path).value_or("");
    // XML parsers turn a raw carriage return into a line feed when they read, so one left
    // unescaped in the file would be lost.
    EXPECT_EQ(written.find('\r'), std::string::npos);
    PropertyList back;
    ASSERT_TRUE(parse(written, back));
    ASSERT_EQ(back.keys, root.keys);
    for (const char* text : texts) {
        ASSERT_NE(back.find(text), nullptr) << text;
        EXPECT_EQ(back.find(text)->text, text);
    }

    // Files written before carriage returns were escaped still read, as line feeds.
    ASSERT_TRUE(parse(wrap("<dict><key>k</key><string>a\r\nb\rc</string></dict>"), back));
    // The pair "\r\n" becomes one line feed and the lone "\r" another, which is the line-end rule
    // of XML.
    EXPECT_EQ(back.find("k")->text, "a\nb\nc");
}

TEST(PropertyListTest, WhitespaceAloneReadsBack)
{
    PropertyList root(PropertyList::Kind::Dictionary);
    // A parser that drops text made only of whitespace would return these empty. Form feed and
    // vertical tab are not legal characters in XML 1.0, yet they too must survive the trip through
    // this writer and parser.
    const char* const texts[] = {" ", "\n", "\t \n ", "\n\f", "\v", "  x  "};
    for (const char* text : texts) root.set(text, PropertyList::makeString(text));
    PropertyList list(PropertyList::Kind::Array);
    list.items.push_back(PropertyList::makeString("\n"));
    root.set("list", list);

    PropertyList back;
    ASSERT_TRUE(parse(root.toXml(), back));
    EXPECT_EQ(back.keys, root.keys);
    for (const char* text : texts) {
        ASSERT_NE(back.find(text), nullptr) << text;
        EXPECT_EQ(back.find(text)->text, text);
    }
    EXPECT_EQ(back.find("list")->items.at(0).text, "\n");
    // Writing the parsed tree again must give the same text, so repeated loading and saving does
    // not change a file.
    EXPECT_EQ(back.toXml(), root.toXml());
}

TEST(PropertyListTest, SetReplacesInPlace)
{
    PropertyList dict(PropertyList::Kind::Dictionary);
    dict.set("a", PropertyList::makeString("1"));
    dict.set("b", PropertyList::makeString("2"));
    dict.set("a", PropertyList::makeString("3"));
    // The second "a" overwrites the value in its old slot: the key is neither listed twice nor
    // moved behind "b".
    EXPECT_EQ(dict.keys, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(dict.find("a")->text, "3");
    EXPECT_EQ(dict.find("c"), nullptr);
}

TEST(PropertyListTest, TruthOfStringsAndNumbers)
{
    // Leading spaces, a sign and zeros do not decide the result: "  -007" is true because of the
    // 7, while "+0" and "000" have nothing left. "Tomorrow" is true although it is no word for
    // truth, so the match is not on whole words.
    const struct
    {
        const char* text;
        bool expected;
    } strings[] = {
        {"", false},    {"0", false}, {"no", false},    {"false", false}, {"YES", true}, {"yes", true},
        {"true", true}, {"1", true},  {"  -007", true}, {"000", false},   {"+0", false}, {"Tomorrow", true},
    };
    for (const auto& c : strings)
        EXPECT_EQ(PropertyList::makeString(c.text).boolValue(), c.expected) << c.text;

    PropertyList number(PropertyList::Kind::Real);
    // Cutting 0.5 down to an integer first would give 0 and so false; the real value itself has to
    // be tested against zero.
    number.real = 0.5;
    EXPECT_TRUE(number.boolValue());
    EXPECT_FALSE(PropertyList(PropertyList::Kind::Integer).boolValue());
    EXPECT_FALSE(PropertyList(PropertyList::Kind::Array).boolValue());
}

TEST(PropertyListTest, WriteFileReplacesTheFileWhole)
{
    TemporaryFolder folder;
    const std::string path = folder.write("a.plist", "old");
    PropertyList root(PropertyList::Kind::Dictionary);
    root.set("k", PropertyList::makeString("v"));

    ASSERT_TRUE(PropertyList::writeFile(path, root));
    EXPECT_EQ(TemporaryFolder::read(path), root.toXml());
    // The parent folder does not exist, and writeFile() must report that through its result.
    EXPECT_FALSE(PropertyList::writeFile(folder.file("missing/a.plist"), root));
}

}  // namespace
