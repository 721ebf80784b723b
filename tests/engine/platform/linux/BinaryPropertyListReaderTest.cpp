/*
 * Checks the binary property list reader against the XML reader and against damaged input. Files
 * are composed by a writer whose builder callbacks return the top object, then parsed through the
 * same entry point as XML. Good cases pair a binary file with an XML twin and compare both after
 * writing them out as XML, so the XML side acts as the reference. Bad cases start from a valid
 * small file with one field changed, or from a file holding one faulty object, so that each
 * refusal can be put down to a single fault.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/linux/BinaryPropertyListReader.h"
#include "platform/linux/PropertyList.h"
#include "support/BinaryPropertyListWriter.h"

namespace {

using Writer = BinaryPropertyListWriter;
using Ref = Writer::Ref;

// Passes the size explicitly, since binary files contain NUL bytes.
bool parse(const std::string& bytes, PropertyList& out)
{
    return PropertyList::parse(bytes.data(), bytes.size(), out);
}

std::string xmlPlist(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">" + body + "</plist>";
}

// A writer's file with the top object its builder returns.
std::string build(const std::function<Ref(Writer&)>& builder, int refWidth = 0, int offsetWidth = 0)
{
    Writer writer;
    const Ref top = builder(writer);
    return writer.finish(top, refWidth, offsetWidth);
}

// Arrays nested that many deep around one integer.
std::string nestedArrays(int depth)
{
    // The integer is created first and each array refers to the one before it, so depth 2 gives
    // three objects with the outermost array last.
    return build([depth](Writer& w) {
        Ref ref = w.integer(1);
        for (int i = 0; i < depth; ++i) ref = w.array({ref});
        return ref;
    });
}

// One value in both formats. Widths of 0 leave the reference and offset sizes to the writer; other
// values force them.
struct TwinCase
{
    const char* name;
    std::string xml;
    std::function<Ref(Writer&)> binary;
    int refWidth = 0;
    int offsetWidth = 0;
};

// The XML of the strings "s0" to "s<count - 1>".
std::string manyStrings(int count)
{
    std::string xml;
    for (int i = 0; i < count; ++i) xml += "<string>s" + std::to_string(i) + "</string>";
    return xml;
}

TEST(BinaryPropertyListReaderTest, ReadsLikeItsXmlTwin)
{
    const std::string longText = "twenty characters ok";
    const std::vector<TwinCase> cases = {
        {"nested containers",
         "<dict><key>name</key><string>Hero</string>"
         "<key>list</key><array><integer>1</integer><dict><key>k</key><array/></dict></array>"
         "<key>inner</key><dict><key>empty</key><dict/></dict></dict>",
         [](Writer& w) {
             const Ref inList = w.dict({{"k", w.array({})}});
             // An empty list says nothing about its key type, so the pair type is spelled out to
             // pick the dict overload.
             return w.dict({{"name", w.ascii("Hero")},
                            {"list", w.array({w.integer(1), inList})},
                            {"inner", w.dict({{"empty", w.dict(std::vector<std::pair<Ref, Ref>>{})}})}});
         }},
        // Narrow integers are unsigned, 8 bytes signed, 16 bytes sign-extended.
        {"integer widths",
         "<array><integer>0</integer><integer>200</integer><integer>255</integer><integer>40000</integer>"
         "<integer>65535</integer><integer>3000000000</integer><integer>4294967295</integer>"
         "<integer>1099511627776</integer><integer>-5</integer><integer>9223372036854775807</integer>"
         "<integer>-9223372036854775808</integer><integer>7</integer><integer>-9000000000</integer></array>",
         [](Writer& w) {
             // The values sit in the upper half of their widths to expose a signed read: 200 in
             // one byte would turn into -56, 40000 in two bytes into -25536, and 3000000000 in
             // four bytes into -1294967296.
             return w.array({w.integer(0), w.integer(200, 1), w.integer(255, 1), w.integer(40000, 2),
                             w.integer(65535, 2), w.integer(3000000000LL, 4), w.integer(4294967295LL, 4),
                             w.integer(1LL << 40, 8), w.integer(-5, 8),
                             w.integer(std::numeric_limits<int64_t>::max()),
                             w.integer(std::numeric_limits<int64_t>::min()), w.integer(7, 16),
                             w.integer(-9000000000LL, 16)});
         }},
        // A single-precision real reads as the decimal it was written from.
        {"reals",
         "<array><real>2.5</real><real>0.1</real><real>-1.5</real><real>1e300</real><real>0.3</real>"
         "<real>16777216</real></array>",
         [](Writer& w) {
             // Widened to double, 0.1f is about 0.10000000149, so the reader has to find the short
             // decimal again to match the twin's 0.1.
             return w.array({w.real(2.5), w.real32(0.1f), w.real32(-1.5f), w.real(1e300), w.real(0.3),
                             w.real32(16777216.0f)});
         }},
        // One object may stand in several places.
        {"booleans and shared objects",
         "<dict><key>on</key><true/><key>off</key><false/><key>again</key><true/>"
         "<key>list</key><array><string>same</string><string>same</string></array></dict>",
         [](Writer& w) {
             // Each Ref is created once and used twice, which stores one object with two
             // references to it; the XML twin has to repeat the value.
             const Ref yes = w.boolean(true);
             const Ref same = w.ascii("same");
             return w.dict({{"on", yes}, {"off", w.boolean(false)}, {"again", yes}, {"list", w.array({same, same})}});
         }},
        {"UTF-16 strings and keys",
         "<dict><key>stra\xc3\x9f" "e</key><string>\xe4\xb8\xad\xe6\x96\x87 caf\xc3\xa9 \xf0\x9f\x98\x80</string>"
         "<key>ascii</key><string>plain</string></dict>",
         [](Writer& w) {
             // U+1F600 lies outside the 16-bit range and is stored as a surrogate pair, which must
             // come back as one four-byte UTF-8 character. The second pair holds plain ASCII in
             // 16-bit units and must read like an ordinary string.
             return w.dict({{w.utf16(u"stra\u00dfe"), w.utf16(u"\u4e2d\u6587 caf\u00e9 \U0001F600")},
                            {w.utf16(u"ascii"), w.utf16(u"plain")}});
         }},
        // Counts from 15 up follow the marker as an integer object.
        {"long counts",
         "<dict><key>text</key><string>" + longText + "</string><key>fifteen</key><string>" +
             longText.substr(0, 15) + "</string><key>list</key><array>" + manyStrings(16) +
             "</array><key>bytes</key><data>AAECAwQFBgcICQoLDA0ODxAREhM=</data></dict>",
         [longText](Writer& w) {
             // The low four bits of a marker hold counts up to 14, and 15 announces a separate
             // count. The 15-character string tests that boundary; the 16 items and the 20
             // characters and bytes lie beyond it.
             std::vector<Ref> items;
             for (int i = 0; i < 16; ++i) items.push_back(w.ascii("s" + std::to_string(i)));
             std::string bytes;
             for (char c = 0; c < 20; ++c) bytes += c;
             return w.dict({{"text", w.ascii(longText)},
                            {"fifteen", w.ascii(longText.substr(0, 15))},
                            {"list", w.array(items)},
                            {"bytes", w.data(bytes)}});
         }},
        // Dates count seconds from 2001 and keep whole seconds; data is kept as Base64.
        {"dates and data",
         "<array><date>2001-01-01T00:00:00Z</date><date>2000-12-31T23:59:59Z</date>"
         "<date>2012-02-29T12:34:56Z</date><date>0001-01-01T00:00:00Z</date><date>1970-01-01T00:00:00Z</date>"
         "<data>AAEC</data><data>YWI=</data><data>YQ==</data><data></data></array>",
         [](Writer& w) {
             // Fractions round down, not towards zero: -0.5 becomes -1, the last second of 2000,
             // and 352211696.75 loses its .75. The value -63113904000 is 730485 days of 86400
             // seconds, which reaches back to the first day of year 1.
             return w.array({w.date(0), w.date(-0.5), w.date(352211696.75), w.date(-63113904000.0),
                             w.date(-978307200.0), w.data(std::string("\0\1\2", 3)), w.data("ab"), w.data("a"),
                             w.data("")});
         }},
        // Past 255 objects references and offsets take two bytes.
        {"wide references", "<array>" + manyStrings(300) + "</array>",
         [](Writer& w) {
             // With the array itself this makes 301 objects, so the highest object numbers no
             // longer fit in one byte.
             std::vector<Ref> items;
             for (int i = 0; i < 300; ++i) items.push_back(w.ascii("s" + std::to_string(i)));
             return w.array(items);
         }},
        // Any width from 1 to 8 bytes is read, not only powers of two.
        {"odd widths", "<dict><key>a</key><array><integer>5</integer></array></dict>",
         [](Writer& w) { return w.dict({{"a", w.array({w.integer(5)})}}); }, 3, 5},
        // A repeated key keeps its first place and takes the last value.
        {"repeated key",
         "<dict><key>a</key><string>1</string><key>b</key><string>2</string><key>a</key><string>3</string></dict>",
         [](Writer& w) { return w.dict({{"a", w.ascii("1")}, {"b", w.ascii("2")}, {"a", w.ascii("3")}}); }},
        {"string at the top", "<string>alone</string>", [](Writer& w) { return w.ascii("alone"); }},
    };

    // Both sides are compared as written XML, so the order of keys and the form of numbers and
    // dates count as well as the values.
    for (const TwinCase& c : cases) {
        SCOPED_TRACE(c.name);
        PropertyList fromXml;
        ASSERT_TRUE(parse(xmlPlist(c.xml), fromXml));
        const std::string bytes = build(c.binary, c.refWidth, c.offsetWidth);
        PropertyList fromBinary;
        ASSERT_TRUE(parse(bytes, fromBinary));
        EXPECT_EQ(fromBinary.toXml(), fromXml.toXml());
    }
}

// A file that must be refused. The bytes are a std::string because many cases contain NULs, which
// is also why their literals are given with an explicit length.
struct MalformedCase
{
    const char* name;
    std::string bytes;
};

// The bytes with a trailer field, counted back from the end, set to a big-endian value.
std::string patched(std::string bytes, size_t fromEnd, uint64_t value, int width)
{
    // Fills the field from its last byte to its first, taking the low eight bits each time: 0x0102
    // in two bytes writes 02, then 01. The string is a by-value copy, so the caller's file stays
    // intact.
    for (int i = width - 1; i >= 0; --i, value >>= 8) bytes[bytes.size() - fromEnd + i] = static_cast<char>(value);
    return bytes;
}

TEST(BinaryPropertyListReaderTest, RefusesMalformedFilesWithoutReadingPastThem)
{
    namespace t = bplist_trailer;
    // The valid file from which the trailer and offset cases are derived.
    const std::string good =
        build([](Writer& w) { return w.dict({{"a", w.array({w.integer(1), w.ascii("x")})}}); });
    const uint64_t objects = 5;  // "a", 1, "x", the array, the dictionary
    // The file ends with the offset table and the 32-byte trailer. The subtraction counts one byte
    // per table entry, so it holds only while the file is small enough for one-byte offsets; a
    // larger sample would need another calculation.
    const size_t tableOffset = good.size() - 32 - objects;

    // The marker's low bits are all set, so the count follows as an eight-byte integer, here the
    // largest signed one. Multiplying it by an element size, or adding it to a position, would
    // overflow in a careless bounds check.
    const auto huge = [](char marker) {
        return std::string(1, marker) + std::string("\x13\x7f\xff\xff\xff\xff\xff\xff\xff", 9);
    };
    // Wraps one hand-written object in an otherwise regular file, so the header, table and trailer
    // give no cause for refusal.
    const auto one = [](const std::string& raw) { return build([&raw](Writer& w) { return w.raw(raw); }); };

    // The last table entry now points at the table itself, the first position that is no longer
    // object data.
    std::string offsetPastEnd = good;
    offsetPastEnd[tableOffset + objects - 1] = static_cast<char>(tableOffset);
    // Entry 1 now points at byte 3, inside the eight-byte magic.
    std::string offsetInHeader = good;
    offsetInHeader[tableOffset + 1] = 3;

    // A Ref is an object's number, counted from 0 in order of creation. That is why 7 names
    // nothing in a file of two objects, and why an array holding 0 as the first object holds
    // itself.
    const std::vector<MalformedCase> cases = {
        {"magic alone", "bplist00"},
        {"truncated trailer", good.substr(0, good.size() - 5)},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"offset width 0", patched(good, t::kOffsetWidth, 0, 1)},
        {"reference width 9", patched(good, t::kRefWidth, 9, 1)},
        {"no objects", patched(good, t::kObjectCount, 0, 8)},
        {"more objects than the table holds", patched(good, t::kObjectCount, objects + 1, 8)},
        {"huge object count", patched(good, t::kObjectCount, UINT64_MAX / 2, 8)},
        {"top object out of range", patched(good, t::kTopObject, objects, 8)},
        {"table past the end", patched(good, t::kTableOffset, good.size(), 8)},
        {"table in the header", patched(good, t::kTableOffset, 4, 8)},
        {"offset past the objects", offsetPastEnd},
        {"offset into the header", offsetInHeader},
        {"reference out of range", build([](Writer& w) { return w.array({w.integer(1), 7}); })},
        {"self-referencing array", build([](Writer& w) { return w.array({0}); })},
        {"cycle through a dictionary",
         build([](Writer& w) {
             // The array is created empty so that the dictionary can refer to it, and setRefs then
             // closes the loop.
             const Ref outer = w.array({});
             w.setRefs(outer, {w.dict({{"back", outer}})});
             return outer;
         })},
        {"huge array count", one(huge('\xAF'))},
        {"huge dictionary count", one(huge('\xDF'))},
        {"huge string length", one(huge('\x5F'))},
        {"huge UTF-16 length", one(huge('\x6F'))},
        {"huge data length", one(huge('\x4F'))},
        {"count that is no integer", one(std::string("\x5F\x22\x41\x70\x00\x00xxxx", 10))},
        {"string longer than the objects", one("\x55" "abc")},
        {"UTF-16 of an odd byte count", one(std::string("\x62\x00\x41\x00", 4))},
        {"integer cut by the table", one("\x13\x01\x02")},
        {"16-byte integer beyond 8 bytes", one(std::string("\x14\x00\x00\x00\x00\x00\x00\x00\x01", 9) +
                                               std::string(8, '\0'))},
        {"integer of 32 bytes", one(std::string("\x15") + std::string(32, '\0'))},
        {"real of 16 bytes", one(std::string("\x24") + std::string(16, '\0'))},
        {"null", one(std::string(1, '\0'))},
        {"fill byte", one("\x0F")},
        {"uid", one(std::string("\x80\x01", 2))},
        {"set", one(std::string("\xC0", 1))},
        {"byte past ASCII", one("\x52\x41\xC3")},
        {"NUL in a string", one(std::string("\x53" "a\0b", 4))},
        {"NUL in a UTF-16 key",
         build([](Writer& w) {
             // The length 3 is needed because a string built from the bare literal would end at
             // the NUL and leave a valid key "a".
             return w.dict(std::vector<std::pair<Ref, Ref>>{{w.utf16(std::u16string(u"a\0b", 3)), w.integer(1)}});
         })},
        {"lone high surrogate", build([](Writer& w) { return w.utf16(u"a\xD800"); })},
        {"lone low surrogate", build([](Writer& w) { return w.utf16(u"\xDC00z"); })},
        {"high surrogate before a letter", build([](Writer& w) { return w.utf16(u"\xD800z"); })},
        {"date past year 9999", build([](Writer& w) { return w.date(1e300); })},
        {"date before year 1", build([](Writer& w) { return w.date(-63113904001.0); })},
        {"date not a number", build([](Writer& w) { return w.date(std::nan("")); })},
        {"key that is no string",
         build([](Writer& w) { return w.dict(std::vector<std::pair<Ref, Ref>>{{w.integer(1), w.integer(2)}}); })},
        {"key that is a container",
         build([](Writer& w) {
             const Ref key = w.array({});
             return w.dict(std::vector<std::pair<Ref, Ref>>{{key, w.integer(2)}});
         })},
        // Each level holds the one below twice: 2^48 values from a few hundred bytes.
        {"shared objects multiplied",
         build([](Writer& w) {
             // The file has only 49 objects and no reference leads back to its own container, so a
             // check for cycles alone would not refuse it.
             Ref ref = w.ascii("leaf");
             for (int i = 0; i < 48; ++i) ref = w.array({ref, ref});
             return ref;
         })},
    };

    // The unpatched file has to parse first; otherwise the cases derived from it could fail for a
    // reason of their base.
    PropertyList value;
    ASSERT_TRUE(parse(good, value));
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An exact copy, so a read one byte past the end is caught by the sanitizers.
        const std::vector<char> bytes(c.bytes.begin(), c.bytes.end());
        // Shows that the input is recognised as binary, so the refusal below is not just a failure
        // to identify the format.
        EXPECT_TRUE(BinaryPropertyListReader::hasMagic(bytes.data(), bytes.size()));
        EXPECT_FALSE(PropertyList::parse(bytes.data(), bytes.size(), value));
    }
}

TEST(BinaryPropertyListReaderTest, NestsAsDeepAsTheXmlReaderAndNoDeeper)
{
    // Tries both sides of the limit: the deepest nesting allowed and one level more.
    for (const int depth : {BinaryPropertyListReader::kMaxDepth, BinaryPropertyListReader::kMaxDepth + 1}) {
        SCOPED_TRACE(depth);
        std::string xml = "<integer>1</integer>";
        for (int i = 0; i < depth; ++i) xml = "<array>" + xml + "</array>";
        PropertyList fromXml;
        PropertyList fromBinary;
        const bool xmlRead = parse(xmlPlist(xml), fromXml);
        // The XML reader's answer is the expectation, so the two readers must change their limits
        // together.
        ASSERT_EQ(parse(nestedArrays(depth), fromBinary), xmlRead);
        // A refused depth leaves no value to write out and compare.
        if (!xmlRead) continue;
        // What the binary reader takes, the XML writer and reader carry.
        const std::string written = fromBinary.toXml();
        EXPECT_EQ(written, fromXml.toXml());
        PropertyList back;
        ASSERT_TRUE(parse(written, back));
        EXPECT_EQ(back.toXml(), written);
    }
}

TEST(BinaryPropertyListReaderTest, OnlyTheMagicMakesAFileBinary)
{
    // XML that merely mentions the magic is still XML; a near miss of the magic is neither.
    PropertyList value;
    ASSERT_TRUE(parse(xmlPlist("<string>bplist00</string>"), value));
    EXPECT_EQ(value.text, "bplist00");
    std::string almost = build([](Writer& w) { return w.ascii("x"); });
    // Index 7 is the last character of the magic, which turns "bplist00" into "bplist01".
    almost[7] = '1';
    EXPECT_FALSE(parse(almost, value));
    // Seven matching characters are still one short, so the length has to be checked as well as
    // the text.
    EXPECT_FALSE(BinaryPropertyListReader::hasMagic("bplist0", 7));
}

}  // namespace
