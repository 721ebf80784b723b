/*
 * Checks how bitmap font descriptors are parsed and how the parsed result is cached by file name.
 * The tests write descriptor text into a temporary folder, load it through FNTConfigLoadFile and
 * compare the configuration's fields with the numbers in that text. A table of malformed inputs
 * runs through the same path, and a second fixture with a running director checks when the cache
 * is dropped. The font cache is shared by the whole process, so both fixtures empty it in
 * TearDown; otherwise entries would outlive the folder their paths point into.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "engine.h"
#include "support/DirectorFixture.h"
#include "support/TemporaryFolder.h"

namespace {

const std::string kArial =
    "info face=Arial size=32 padding=1,2,3,4 spacing=0,0\n"
    "common lineHeight=36 base=29 scaleW=256 scaleH=256 pages=1\n"
    "page id=0 file=\"arial.png\"\n"
    "chars count=2\n"
    "char id=65 x=10 y=20 width=18 height=22 xoffset=1 yoffset=7 xadvance=19 page=0 chnl=0\n"
    "char id=66 x=30 y=20 width=16 height=22 xoffset=2 yoffset=7 xadvance=18 page=0 chnl=0\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-2\n";

// Looks a pair up under the packed key the table uses, with the first character in the high 16
// bits and the second in the low 16: 65 and 66 give 65 * 65536 + 66 = 4259906. INT_MIN stands for
// "no such pair", so a test that expected INT_MIN as an amount could not tell the two apart.
int kerning(CCBMFontConfiguration* configuration, int first, int second)
{
    const auto& table = configuration->getKerningDictionary();
    // The shift is done on unsigned values because 0xFFFF << 16 does not fit a signed int. The
    // pair 0xFFFF, 0xFFFF therefore ends up as key -1.
    const auto key = static_cast<int>((static_cast<unsigned int>(first) << 16) | static_cast<unsigned int>(second));
    const auto found = table.find(key);
    return found == table.end() ? INT_MIN : found->second;
}

class CCBMFontConfigurationTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // The cache lets go of its configurations first, then the file utilities go with the
        // search paths a test may have set, and popping the pool releases what was autoreleased.
        // The folder is a member, so it is still there while this runs.
        FNTConfigRemoveCache();
        CCFileUtils::purgeFileUtils();
        CCPoolManager::sharedPoolManager()->pop();
    }

    TemporaryFolder folder;
};

TEST_F(CCBMFontConfigurationTest, ReadsTheDescriptorsLines)
{
    const std::string path = folder.write("fonts/arial.fnt", kArial);
    CCBMFontConfiguration* font = FNTConfigLoadFile(path.c_str());
    ASSERT_NE(font, nullptr);

    // The descriptor lists padding as top, right, bottom, left, so 1,2,3,4 puts 4 in left. Four
    // different numbers make a mixed-up order visible.
    const ccBMFontPadding& padding = font->getPadding();
    EXPECT_EQ(padding.left, 4);
    EXPECT_EQ(padding.top, 1);
    EXPECT_EQ(padding.right, 2);
    EXPECT_EQ(padding.bottom, 3);
    EXPECT_EQ(font->getCommonHeight(), 36);
    // The page name in the descriptor is just "arial.png"; it is resolved against the folder the
    // descriptor lies in, here fonts/.
    EXPECT_EQ(std::string(font->getAtlasName()), folder.file("fonts/arial.png"));
    EXPECT_EQ(*font->getCharacterSet(), (std::set<unsigned int>{65, 66}));
    EXPECT_EQ(font->fontDefCount(), 2u);

    const ccBMFontDef* a = font->fontDefForCharacter(65);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->charID, 65u);
    EXPECT_TRUE(a->rect.equalsToRect(CCRect(10, 20, 18, 22)));
    EXPECT_EQ(a->xOffset, 1);
    EXPECT_EQ(a->yOffset, 7);
    EXPECT_EQ(a->xAdvance, 19);
    const ccBMFontDef* b = font->fontDefForCharacter(66);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->rect.equalsToRect(CCRect(30, 20, 16, 22)));
    EXPECT_EQ(b->xOffset, 2);
    EXPECT_EQ(b->xAdvance, 18);
    // An id without a char line gives null, not an empty definition, so callers have to check the
    // result.
    EXPECT_EQ(font->fontDefForCharacter(67), nullptr);

    EXPECT_EQ(font->getKerningDictionary().size(), 1u);
    EXPECT_EQ(kerning(font, 65, 66), -2);
}

// Writes two char lines for id 65 and two amounts for the pair 65, 65. The second of each must
// replace the first as a whole: the rectangle is 9, 9, 7, 7 with advance 8, and the kerning is 3,
// neither 1 nor the sum 4.
TEST_F(CCBMFontConfigurationTest, ARepeatedCharacterIsInTheSetOnceAndTheLastDefinitionCounts)
{
    const std::string path = folder.write("twice.fnt",
                                          "common lineHeight=10\n"
                                          "char id=65 x=1 y=1 width=5 height=5 xoffset=0 yoffset=0 xadvance=6\n"
                                          "char id=65 x=9 y=9 width=7 height=7 xoffset=0 yoffset=0 xadvance=8\n"
                                          "kerning first=65 second=65 amount=1\n"
                                          "kerning first=65 second=65 amount=3\n");
    CCBMFontConfiguration* font = FNTConfigLoadFile(path.c_str());
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(*font->getCharacterSet(), (std::set<unsigned int>{65}));
    ASSERT_NE(font->fontDefForCharacter(65), nullptr);
    EXPECT_TRUE(font->fontDefForCharacter(65)->rect.equalsToRect(CCRect(9, 9, 7, 7)));
    EXPECT_EQ(font->fontDefForCharacter(65)->xAdvance, 8);
    EXPECT_EQ(kerning(font, 65, 65), 3);
}

// Follows one path through the cache: a repeated load returns the same pointer, an overwritten
// file still shows the old line height 36, and only after FNTConfigRemoveCache does a load read
// the new 40. Loading by a bare name then shows that the key is the name as passed, not the file
// it resolves to.
TEST_F(CCBMFontConfigurationTest, EachNameIsParsedOnceUntilTheCacheIsRemoved)
{
    const std::string path = folder.write("arial.fnt", kArial);
    CCBMFontConfiguration* first = FNTConfigLoadFile(path.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(FNTConfigLoadFile(path.c_str()), first);

    // The cache keeps the parsed file: a change on disk is not seen until the cache goes.
    folder.write("arial.fnt", "common lineHeight=40\n");
    EXPECT_EQ(FNTConfigLoadFile(path.c_str())->getCommonHeight(), 36);

    // A label holding the old one keeps it alive across the purge.
    first->retain();
    FNTConfigRemoveCache();
    CCBMFontConfiguration* second = FNTConfigLoadFile(path.c_str());
    ASSERT_NE(second, nullptr);
    // The retain above matters for this comparison too: as long as the first object lives, its
    // address cannot be given to the second, so different pointers prove a new parse.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getCommonHeight(), 40);
    EXPECT_EQ(first->getCommonHeight(), 36);
    first->release();

    // The same file under another name is another entry.
    CCFileUtils::sharedFileUtils()->setSearchPaths({folder.path()});
    CCBMFontConfiguration* byBareName = FNTConfigLoadFile("arial.fnt");
    ASSERT_NE(byBareName, nullptr);
    // Both objects are alive here, the second one still held by the cache, so unequal pointers
    // mean two entries for one file.
    EXPECT_NE(byBareName, second);
    EXPECT_EQ(byBareName->getCommonHeight(), 40);
    EXPECT_EQ(FNTConfigLoadFile("arial.fnt"), byBareName);

    // Removing twice, or with no cache, is harmless.
    FNTConfigRemoveCache();
    FNTConfigRemoveCache();
}

// Runs every malformed descriptor through the normal load. Apart from the missing file, each must
// still yield a configuration with a character set, and the check of its case then tells which
// values survive.
TEST_F(CCBMFontConfigurationTest, BadDescriptorsParseWithoutHarm)
{
    std::string binary;
    // The fixed seed makes the noise the same on every run, so a failure can be repeated.
    std::mt19937 random(15);
    for (int i = 0; i < 8192; ++i) binary.push_back(static_cast<char>(random() & 0xFF));
    // After the noise come lines that start like real ones but hold bytes above 0x7F as numbers, a
    // key with no value, and a last key cut off before its equals sign and without a line feed.
    binary += "\nchar id=\xFF\xFE x=\x80 \nkerning first=\nkerning first=1 second";

    std::string thousands = "common lineHeight=12\n";
    // Ids run from 0 to 4999 and each line pair adds one character and one kerning pair (i, i +
    // 1), so all three counts must come out as 5000. The x values repeat every 50 ids, which gives
    // the last one 4999 % 50 = 49.
    for (int i = 0; i < 5000; ++i) {
        thousands += "char id=" + std::to_string(i) + " x=" + std::to_string(i % 50) +
                     " y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5\n";
        thousands += "kerning first=" + std::to_string(i) + " second=" + std::to_string(i + 1) + " amount=-1\n";
    }

    struct Case
    {
        // Names the case in the trace of a failing expectation.
        const char* what;
        // No contents: the file is not there.
        std::optional<std::string> contents;
        // Null only for the missing file, where the loop continues before it would be called;
        // calling an empty std::function throws.
        std::function<void(CCBMFontConfiguration*)> check;
    };
    // An empty string and nullopt differ here: the first writes a file of no bytes, which loads,
    // the second writes no file. Among the page names, "sub/../../outside.png" enters one folder
    // and climbs two, so it leaves the descriptor's folder although it does not begin with dots.
    const Case cases[] = {
        {"missing file", std::nullopt, nullptr},
        {"empty", std::string(),
         [](CCBMFontConfiguration* font) {
             // An empty file is a valid descriptor with nothing in it: no characters, line height
             // 0 and an atlas name that is an empty string, not null.
             EXPECT_TRUE(font->getCharacterSet()->empty());
             EXPECT_EQ(font->getCommonHeight(), 0);
             EXPECT_STREQ(font->getAtlasName(), "");
         }},
        {"binary", binary, [](CCBMFontConfiguration*) {}},
        {"CRLF lines and no final line feed",
         "info face=A size=9 padding=1,2,3,4\r\n"
         "common lineHeight=20 base=1\r\n"
         "page id=0 file=\"glyphs.png\"\r\n"
         "char id=65 x=1 y=2 width=3 height=4 xoffset=5 yoffset=6 xadvance=7 page=0 chnl=0\r\n"
         "kerning first=65 second=66 amount=-3",
         [this](CCBMFontConfiguration* font) {
             // Left is the last number on its line, so the carriage return follows it directly and
             // must not spoil it. The kerning amount checked last ends at the end of the file
             // instead.
             EXPECT_EQ(font->getPadding().left, 4);
             EXPECT_EQ(font->getCommonHeight(), 20);
             EXPECT_EQ(std::string(font->getAtlasName()), folder.file("glyphs.png"));
             ASSERT_NE(font->fontDefForCharacter(65), nullptr);
             EXPECT_TRUE(font->fontDefForCharacter(65)->rect.equalsToRect(CCRect(1, 2, 3, 4)));
             EXPECT_EQ(font->fontDefForCharacter(65)->xAdvance, 7);
             EXPECT_EQ(kerning(font, 65, 66), -3);
         }},
        {"char lines without id= or x=",
         "char x=5 y=6 width=7 height=8 xadvance=9\n"
         "char id=66 y=2 width=3 height=4 xadvance=5\n"
         "char\n",
         [](CCBMFontConfiguration* font) {
             // A char line without an id counts as character 0, as both the first line and the
             // bare "char" do, so the set holds 0 once. The missing x of character 66 reads as 0.
             EXPECT_EQ(*font->getCharacterSet(), (std::set<unsigned int>{0, 66}));
             ASSERT_NE(font->fontDefForCharacter(66), nullptr);
             EXPECT_TRUE(font->fontDefForCharacter(66)->rect.equalsToRect(CCRect(0, 2, 3, 4)));
         }},
        {"page lines with one or no double quote",
         "page id=0 file=\"good.png\"\n"
         "page id=1 file=\"broken.png\n"
         "page id=2 file=bare.png\n"
         "page id\n",
         [this](CCBMFontConfiguration* font) {
             // Only the first line has a complete quoted name. The three after it must neither
             // replace that name nor clear it.
             EXPECT_EQ(std::string(font->getAtlasName()), folder.file("good.png"));
         }},
        {"page names that leave the descriptor's folder",
         "page id=0 file=\"../outside.png\"\n"
         "page id=0 file=\"/etc/passwd\"\n"
         "page id=0 file=\"sub/../../outside.png\"\n"
         "page id=0 file=\"\"\n",
         [](CCBMFontConfiguration* font) { EXPECT_STREQ(font->getAtlasName(), ""); }},
        {"numbers out of range",
         "info face=A padding=99999999999,-99999999999,1,x\n"
         "common lineHeight=2000000000\n"
         "char id=70000 x=1e40 y=-5 width=nan height=4 xoffset=70000 yoffset=-70000 "
         "xadvance=99999999999999999999999\n"
         "char id=5000000000 x=1 xadvance=-1\n"
         "char id=-3 x=2\n"
         "kerning first=70000 second=66 amount=5\n"
         "kerning first=65 second=-1 amount=5\n"
         "kerning first=1 second=70000 amount=5\n"
         "kerning first=65535 second=65535 amount=99999999999\n",
         [](CCBMFontConfiguration* font) {
             // Integers beyond the range stop at its ends, and text that is no number, the x in
             // fourth place, reads as 0.
             EXPECT_EQ(font->getPadding().top, INT_MAX);
             EXPECT_EQ(font->getPadding().right, INT_MIN);
             EXPECT_EQ(font->getPadding().bottom, 1);
             EXPECT_EQ(font->getPadding().left, 0);
             EXPECT_EQ(font->getCommonHeight(), 2000000000);
             // Ids are clamped as well: 5000000000 becomes UINT_MAX instead of wrapping to
             // 705032704, and -3 becomes 0.
             EXPECT_EQ(*font->getCharacterSet(), (std::set<unsigned int>{0, 70000, UINT_MAX}));
             const ccBMFontDef* wide = font->fontDefForCharacter(70000);
             ASSERT_NE(wide, nullptr);
             // Values that are not finite numbers are not taken.
             EXPECT_TRUE(wide->rect.equalsToRect(CCRect(0, -5, 0, 4)));
             // Offsets and advances are limited to the signed 16-bit range, so 70000 becomes 32767
             // where plain truncation would leave 4464.
             EXPECT_EQ(wide->xOffset, 32767);
             EXPECT_EQ(wide->yOffset, -32768);
             EXPECT_EQ(wide->xAdvance, 32767);
             ASSERT_NE(font->fontDefForCharacter(UINT_MAX), nullptr);
             EXPECT_EQ(font->fontDefForCharacter(UINT_MAX)->xAdvance, -1);
             // Pairs beyond 16 bits would only alias other pairs.
             EXPECT_EQ(font->getKerningDictionary().size(), 1u);
             // Of the four kerning lines only this one has both ids within 0 to 65535. Had the
             // pair 1, 70000 been packed, it would have landed on the key of 1, 4464.
             EXPECT_EQ(kerning(font, 0xFFFF, 0xFFFF), INT_MAX);
         }},
        {"thousands of lines", thousands,
         [](CCBMFontConfiguration* font) {
             EXPECT_EQ(font->getCharacterSet()->size(), 5000u);
             EXPECT_EQ(font->fontDefCount(), 5000u);
             EXPECT_EQ(font->getKerningDictionary().size(), 5000u);
             ASSERT_NE(font->fontDefForCharacter(4999), nullptr);
             EXPECT_FLOAT_EQ(font->fontDefForCharacter(4999)->rect.origin.x, 49.0f);
         }},
    };

    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a file name of its own, since the cache would answer a repeated name
        // with the configuration of an earlier case.
        const std::string name = "bad" + std::to_string(index++) + ".fnt";
        const std::string path = folder.file(name);
        if (c.contents) folder.write(name, *c.contents);

        CCBMFontConfiguration* font = FNTConfigLoadFile(path.c_str());
        if (!c.contents) {
            EXPECT_EQ(font, nullptr);
            // Nothing was cached: once the file is there, it loads.
            folder.write(name, kArial);
            EXPECT_NE(FNTConfigLoadFile(path.c_str()), nullptr);
            continue;
        }
        ASSERT_NE(font, nullptr);
        ASSERT_NE(font->getCharacterSet(), nullptr);
        // An ASSERT that fails inside a check leaves only that lambda, so the remaining cases
        // still run; the ASSERTs above end the whole test.
        c.check(font);
    }

    // A folder is no descriptor either.
    folder.makeFolder("folder.fnt");
    // Existing under the right name is not enough, the path has to be a readable file. The null
    // name and the direct create, which takes no detour through FNTConfigLoadFile, must fail in
    // the same way.
    EXPECT_EQ(FNTConfigLoadFile(folder.file("folder.fnt").c_str()), nullptr);
    EXPECT_EQ(FNTConfigLoadFile(nullptr), nullptr);
    EXPECT_EQ(CCBMFontConfiguration::create(folder.file("none.fnt").c_str()), nullptr);
}

// Adds a director to the font tests. The font cache and the pool are emptied before the base class
// takes down its own part.
class BMFontDirectorTest : public DirectorTest
{
protected:
    void TearDown() override
    {
        FNTConfigRemoveCache();
        CCPoolManager::sharedPoolManager()->pop();
        DirectorTest::TearDown();
    }

    TemporaryFolder folder;
};

// Loads a font, triggers a purge and loads it again; a different pointer shows that the cache was
// emptied in between. Each old configuration is retained until after the comparison, because a
// freed one could hand its address to the new one and make the pointers equal.
TEST_F(BMFontDirectorTest, MemoryWarningsAndTheEndPurgeTheFontCache)
{
    const std::string path = folder.write("arial.fnt", kArial);
    CCDirector* director = CCDirector::sharedDirector();

    CCBMFontConfiguration* before = FNTConfigLoadFile(path.c_str());
    ASSERT_NE(before, nullptr);
    before->retain();
    director->purgeCachedData();
    CCBMFontConfiguration* afterWarning = FNTConfigLoadFile(path.c_str());
    EXPECT_NE(afterWarning, before);
    before->release();

    afterWarning->retain();
    director->end();
    // One more tick runs after end() before the cache is looked at, so a purge put off until the
    // next loop counts too.
    tick();
    EXPECT_NE(FNTConfigLoadFile(path.c_str()), afterWarning);
    afterWarning->release();
}

}  // namespace
