/*
 * Writes sprite sheets and their images into a temporary folder, loads them through the shared
 * sprite frame cache and checks the frames that come out. Small string builders nest into one
 * another to make the property list text, and a separate writer makes the binary form. The tests
 * cover the sheet formats, the choice of texture, repeated loading, clashing names, aliases,
 * removal and damaged input. The cache outlives a single load and keeps the first frame of a name,
 * so tests that reuse a frame name for another sheet purge it in between.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine.h"
#include "engine/scene/SpriteTestSupport.h"
#include "support/BinaryPropertyListWriter.h"
#include "support/TemporaryFolder.h"

namespace {

// Wraps the given key and value pairs in the root dictionary, so callers pass them already joined,
// without a dictionary of their own. Nothing is escaped: names and values must not hold characters
// special to XML.
std::string plist(const std::string& rootBody)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>" +
           rootBody + "</dict></plist>\n";
}

std::string key(const std::string& name)
{
    return "<key>" + name + "</key>";
}
std::string str(const std::string& name, const std::string& value)
{
    return key(name) + "<string>" + value + "</string>";
}
// A negative value keeps its sign in the text, which the format 0 sheets use for an original width
// of -40.
std::string integer(const std::string& name, int value)
{
    return key(name) + "<integer>" + std::to_string(value) + "</integer>";
}
// The value comes as text, so the sheet holds exactly the digits the test wrote, with no
// formatting of a float in between.
std::string real(const std::string& name, const std::string& value)
{
    return key(name) + "<real>" + value + "</real>";
}
// A property list boolean is an empty element named for its value, not text inside an element.
std::string boolean(const std::string& name, bool value)
{
    return key(name) + (value ? "<true/>" : "<false/>");
}
// The body is again a run of key and value pairs, which lets calls nest: frames holds a frame
// name, which holds the frame's fields.
std::string dict(const std::string& name, const std::string& body)
{
    return key(name) + "<dict>" + body + "</dict>";
}

std::string aliases(const std::vector<std::string>& names)
{
    std::string items;
    for (const std::string& name : names) items += "<string>" + name + "</string>";
    return key("aliases") + "<array>" + items + "</array>";
}

// An empty texture name leaves its key out altogether, so the loader has to derive the image from
// the sheet's own name.
std::string metadata(int format, const std::string& textureFileName = "")
{
    std::string body = integer("format", format);
    if (!textureFileName.empty()) body += str("textureFileName", textureFileName);
    return dict("metadata", body);
}

// A format-3 sheet with one frame and its aliases.
std::string aliasedSheet(const std::string& frameName, const std::string& textureRect,
                         const std::vector<std::string>& aliasNames, const std::string& texture)
{
    return plist(dict("frames",
                      dict(frameName, str("spriteSize", "{8,8}") + str("spriteOffset", "{0,0}") +
                                          str("spriteSourceSize", "{8,8}") + str("textureRect", textureRect) +
                                          boolean("textureRotated", false) + aliases(aliasNames))) +
                 metadata(3, texture));
}

class CCSpriteFrameCacheTest : public SpriteGLTest
{
protected:
    // Fetched anew on each call, because tests purge the shared cache midway and a pointer kept
    // from before would refer to the released one.
    CCSpriteFrameCache* cache() { return CCSpriteFrameCache::sharedSpriteFrameCache(); }

    // Returns the full path of the written image, which is also the key under which the tests look
    // up its texture.
    std::string writeSheetImage(const std::string& relative) const
    {
        return folder.write(relative,
                            fixtures::pngBytes(64, 64, fixtures::solid(64, 64, {255, 0, 0, 255}), true));
    }

    // The test framework builds a new fixture for each test, so file names such as a.plist can
    // recur without meeting another test's files.
    TemporaryFolder folder;
};

struct FormatCase
{
    const char* name;
    // Holds the contents of the root dictionary; the metadata part may be absent, as in the format
    // 0 case.
    std::string framesAndMetadata;
    CCRect rect;
    bool rotated;
    CCPoint offset;
    CCSize originalSize;
};

// Loads one sheet per format, all describing the same rectangle, offset position in the sheet and
// original size, and reads the frame back in both pixels and points.
TEST_F(CCSpriteFrameCacheTest, EachSheetFormatGivesTheFrameItsLayoutDescribes)
{
    // Formats 1 and 2 share this very entry, rotation flag included, so the format number alone
    // accounts for the different result.
    const std::string format12Frame = str("frame", "{{2,4},{10,12}}") + boolean("rotated", true) +
                                      str("offset", "{1,-2}") + str("sourceSize", "{40,30}");
    const std::vector<FormatCase> cases = {
        // No metadata reads as format 0; negative original sizes count by their magnitude.
        {"format0",
         dict("frames", dict("f", real("x", "2") + real("y", "4") + real("width", "10") +
                                      real("height", "12") + real("offsetX", "1.5") + real("offsetY", "-2") +
                                      integer("originalWidth", -40) + integer("originalHeight", 30))),
         CCRect(2, 4, 10, 12), false, CCPoint(1.5f, -2), CCSize(40, 30)},
        // Format 1 has no rotation, whatever the entry says.
        {"format1", dict("frames", dict("f", format12Frame)) + metadata(1), CCRect(2, 4, 10, 12), false,
         CCPoint(1, -2), CCSize(40, 30)},
        {"format2", dict("frames", dict("f", format12Frame)) + metadata(2), CCRect(2, 4, 10, 12), true,
         CCPoint(1, -2), CCSize(40, 30)},
        // Format 3 takes the size from "spriteSize", not from "textureRect".
        {"format3",
         dict("frames",
              dict("f", str("spriteSize", "{10,12}") + str("spriteOffset", "{1,-2}") +
                            str("spriteSourceSize", "{40,30}") + str("textureRect", "{{2,4},{99,99}}") +
                            boolean("textureRotated", true))) +
             metadata(3),
         CCRect(2, 4, 10, 12), true, CCPoint(1, -2), CCSize(40, 30)},
    };

    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases call their frame "f", and the cache keeps the first frame of a name, so
        // without the purge the later cases would be checked against the first one's frame.
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        const std::string sheet = folder.write(std::string(c.name) + ".plist", plist(c.framesAndMetadata));
        // None of these sheets names a texture, so the image has to carry the sheet's name with
        // the png extension.
        writeSheetImage(std::string(c.name) + ".png");

        cache()->addSpriteFramesWithFile(sheet.c_str());
        CCSpriteFrame* frame = cache()->spriteFrameByName("f");
        // Stops the test here on a missing frame, since the lines below dereference it.
        ASSERT_NE(frame, nullptr);
        expectRect(frame->getRectInPixels(), c.rect.origin.x, c.rect.origin.y, c.rect.size.width,
                   c.rect.size.height);
        // Points equal pixels in this test; the test with a content scale of 2 tells the two
        // apart.
        expectRect(frame->getRect(), c.rect.origin.x, c.rect.origin.y, c.rect.size.width, c.rect.size.height);
        EXPECT_EQ(frame->isRotated(), c.rotated);
        EXPECT_FLOAT_EQ(frame->getOffset().x, c.offset.x);
        EXPECT_FLOAT_EQ(frame->getOffset().y, c.offset.y);
        EXPECT_FLOAT_EQ(frame->getOriginalSize().width, c.originalSize.width);
        EXPECT_FLOAT_EQ(frame->getOriginalSize().height, c.originalSize.height);
        EXPECT_EQ(frame->getTexture(), CCTextureCache::sharedTextureCache()->textureForKey(
                                           (folder.path() + c.name + ".png").c_str()));
    }
}

// What a loaded frame says about itself, in pixels.
std::string frameText(CCSpriteFrame* frame)
{
    // A missing frame gets a text of its own, so it can be compared like a loaded one instead of
    // being dereferenced.
    if (!frame) return "<none>";
    const CCRect& rect = frame->getRectInPixels();
    const CCPoint& offset = frame->getOffsetInPixels();
    const CCSize& original = frame->getOriginalSizeInPixels();
    char text[160];
    // The g conversion drops trailing zeros, so the first frame of the "numbers" sheet reads "2,4
    // 10x12 rotated=0 offset=1.5,-2 original=40x300". Output longer than the buffer would be cut
    // off but still terminated.
    std::snprintf(text, sizeof(text), "%g,%g %gx%g rotated=%d offset=%g,%g original=%gx%g", rect.origin.x,
                  rect.origin.y, rect.size.width, rect.size.height, frame->isRotated() ? 1 : 0, offset.x,
                  offset.y, original.width, original.height);
    return text;
}

// Loads each sheet first as XML and then as binary, and compares the frames by their text. The XML
// result is the reference, so the binary loader is held to the same reading of numbers, strings
// and booleans.
TEST_F(CCSpriteFrameCacheTest, BinarySheetGivesTheSameFramesAsItsXmlTwin)
{
    using Ref = BinaryPropertyListWriter::Ref;
    struct SheetCase
    {
        const char* name;
        std::string xml;
        // The sheet written as the platform's tools write it: each key string once, shared by every frame.
        std::function<Ref(BinaryPropertyListWriter&)> binary;
    };
    const std::vector<SheetCase> cases = {
        {"numbers",
         dict("frames", dict("a.png", real("x", "2") + real("y", "4") + integer("width", 10) +
                                          integer("height", 12) + real("offsetX", "1.5") + real("offsetY", "-2") +
                                          integer("originalWidth", -40) + integer("originalHeight", 300)) +
                            dict("b.png", real("x", "0.25") + real("y", "0") + integer("width", 3) +
                                              integer("height", 3) + real("offsetX", "0") + real("offsetY", "0") +
                                              integer("originalWidth", 3) + integer("originalHeight", 3))) +
             metadata(0, "atlas.png"),
         [](BinaryPropertyListWriter& w) {
             // Each key is written once and its reference is used in both frames, so the reader
             // has to follow shared references rather than expect a key string per frame.
             const Ref x = w.ascii("x"), y = w.ascii("y"), width = w.ascii("width"), height = w.ascii("height");
             const Ref offsetX = w.ascii("offsetX"), offsetY = w.ascii("offsetY");
             const Ref originalWidth = w.ascii("originalWidth"), originalHeight = w.ascii("originalHeight");
             const Ref zero = w.real32(0);
             // Values that are reals in the XML appear here in two widths of real, and the
             // integers include a negative one and 300, which does not fit in a byte. All must
             // read as the same numbers as in the text.
             const Ref a = w.dict({{x, w.real32(2)}, {y, w.real(4)}, {width, w.integer(10)}, {height, w.integer(12, 2)},
                                   {offsetX, w.real32(1.5f)}, {offsetY, w.real(-2)}, {originalWidth, w.integer(-40)},
                                   {originalHeight, w.integer(300)}});
             // One integer object stands for four values of the second frame, so values are shared
             // as well as keys.
             const Ref three = w.integer(3);
             // The fractions used, 0.25 and 1.5, are exact in a 32-bit float, so narrowing cannot
             // make them differ from the XML text.
             const Ref b = w.dict({{x, w.real32(0.25f)}, {y, zero}, {width, three}, {height, three},
                                   {offsetX, zero}, {offsetY, zero}, {originalWidth, three},
                                   {originalHeight, three}});
             // The texture name is stored as UTF-16 here and as ASCII in the other case; both must
             // lead to the same image file.
             return w.dict({{"frames", w.dict({{"a.png", a}, {"b.png", b}})},
                            {"metadata", w.dict({{"format", w.integer(0)},
                                                 {"textureFileName", w.utf16(u"atlas.png")}})}});
         }},
        {"strings",
         dict("frames", dict("a.png", str("frame", "{{2,4},{10,12}}") + boolean("rotated", true) +
                                          str("offset", "{1,-2}") + str("sourceSize", "{40,30}")) +
                            dict("b.png", str("frame", "{{20,4},{6,6}}") + boolean("rotated", false) +
                                              str("offset", "{0,0}") + str("sourceSize", "{6,6}"))) +
             metadata(2, "atlas.png"),
         [](BinaryPropertyListWriter& w) {
             const Ref frame = w.ascii("frame"), rotated = w.ascii("rotated"), offset = w.ascii("offset");
             const Ref sourceSize = w.ascii("sourceSize");
             // Geometry is text inside the binary sheet too, so the strings go through the same
             // kind of brace notation as in the XML, while the rotation is a true boolean object.
             const Ref a = w.dict({{frame, w.ascii("{{2,4},{10,12}}")}, {rotated, w.boolean(true)},
                                   {offset, w.ascii("{1,-2}")}, {sourceSize, w.ascii("{40,30}")}});
             const Ref b = w.dict({{frame, w.ascii("{{20,4},{6,6}}")}, {rotated, w.boolean(false)},
                                   {offset, w.ascii("{0,0}")}, {sourceSize, w.ascii("{6,6}")}});
             return w.dict({{"frames", w.dict({{"a.png", a}, {"b.png", b}})},
                            {"metadata", w.dict({{"format", w.integer(2)}, {"textureFileName", w.ascii("atlas.png")}})}});
         }},
    };

    // One image serves all the sheets, because each names it in its metadata; the sheets' own
    // differing names play no part in finding it.
    const std::string atlas = writeSheetImage("atlas.png");
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared outside the inner loop so that the XML result is still there when the binary
        // pass compares with it.
        std::vector<std::string> expected;
        // The order matters: the XML pass has to come first, as it fills in the expected texts.
        for (const bool binary : {false, true}) {
            // Otherwise the names would still resolve to the frames of the previous sheet, and the
            // binary pass would compare the XML frames with themselves.
            CCSpriteFrameCache::purgeSharedSpriteFrameCache();
            BinaryPropertyListWriter writer;
            // The binary callback adds its objects to the writer and returns the root's reference,
            // from which finish makes the file's bytes.
            const std::string sheet =
                folder.write(std::string(c.name) + (binary ? "-binary.plist" : ".plist"),
                             binary ? writer.finish(c.binary(writer)) : plist(c.xml));
            cache()->addSpriteFramesWithFile(sheet.c_str());
            const std::vector<std::string> frames = {frameText(cache()->spriteFrameByName("a.png")),
                                                     frameText(cache()->spriteFrameByName("b.png"))};
            if (!binary) {
                expected = frames;
                continue;
            }
            EXPECT_EQ(frames, expected);
            ASSERT_NE(cache()->spriteFrameByName("a.png"), nullptr);
            EXPECT_EQ(cache()->spriteFrameByName("a.png")->getTexture(),
                      CCTextureCache::sharedTextureCache()->textureForKey(atlas.c_str()));
        }
        // Two failed loads would also agree with each other, so this makes sure the reference is a
        // real frame.
        EXPECT_NE(expected[0], "<none>");
    }
}

TEST_F(CCSpriteFrameCacheTest, TextureIsTheMetadataNameBesideTheSheetOrTheSheetNameAsPng)
{
    // Only the rectangle is given: an entry without rotation, offset or original size still yields
    // a frame.
    const std::string frames = dict("frames", dict("f", str("frame", "{{0,0},{4,4}}")));
    // The image named by the metadata lies next to the plist, not in the working folder.
    const std::string named = folder.write("ui/named.plist", plist(frames + metadata(1, "atlas.png")));
    const std::string namedImage = writeSheetImage("ui/atlas.png");
    // Without metadata the extension is replaced; a dot in a folder name is no extension.
    const std::string bare = folder.write("v1.2/icons.plist", plist(frames));
    const std::string bareImage = writeSheetImage("v1.2/icons.png");
    // The only dot in this path is in the folder name. Cutting at it would look for v1.png, while
    // the right image is v1.2/plain.png.
    const std::string noExtension =
        folder.write("v1.2/plain", plist(dict("frames", dict("g", str("x", "1")))));
    const std::string noExtensionImage = writeSheetImage("v1.2/plain.png");

    cache()->addSpriteFramesWithFile(named.c_str());
    ASSERT_NE(cache()->spriteFrameByName("f"), nullptr);
    EXPECT_EQ(cache()->spriteFrameByName("f")->getTexture(),
              CCTextureCache::sharedTextureCache()->textureForKey(namedImage.c_str()));

    // The next sheet also calls its frame "f", which would otherwise keep the frame and texture of
    // the first sheet.
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    cache()->addSpriteFramesWithFile(bare.c_str());
    ASSERT_NE(cache()->spriteFrameByName("f"), nullptr);
    EXPECT_EQ(cache()->spriteFrameByName("f")->getTexture(),
              CCTextureCache::sharedTextureCache()->textureForKey(bareImage.c_str()));

    // No purge is needed here, because this sheet's frame is called "g" and cannot be mistaken for
    // the one already loaded.
    cache()->addSpriteFramesWithFile(noExtension.c_str());
    ASSERT_NE(cache()->spriteFrameByName("g"), nullptr);
    EXPECT_EQ(cache()->spriteFrameByName("g")->getTexture(),
              CCTextureCache::sharedTextureCache()->textureForKey(noExtensionImage.c_str()));
}

// A loading screen decodes a sheet's picture ahead by the sheet's name: the sheet takes it, and
// a sheet that names another picture or cannot be read leaves nothing decoded behind.
TEST_F(CCSpriteFrameCacheTest, APictureDecodedAheadIsTakenByItsSheetOrDropped)
{
    const std::string frames = dict("frames", dict("f", str("frame", "{{0,0},{4,4}}")));
    struct Case
    {
        // Names both the sheet and the picture decoded ahead, which differs from the picture taken
        // in the "other" case.
        const char* stem;
        std::string sheet;
        // The picture the frame is drawn from; none for a sheet that cannot be read.
        const char* taken;
    };
    const std::vector<Case> cases = {
        {"own", plist(frames + metadata(1, "own.png")), "own.png"},
        {"bare", plist(frames), "bare.png"},
        {"other", plist(frames + metadata(1, "atlas.png")), "atlas.png"},
        {"broken", "<plist><dict><key>frames</key>", nullptr},
    };
    // Needed by the "other" sheet, but not decoded ahead, so that sheet has to load it in the
    // ordinary way.
    writeSheetImage("atlas.png");
    CCTextureCache* textures = CCTextureCache::sharedTextureCache();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        const std::string sheet = folder.write(std::string(c.stem) + ".plist", c.sheet);
        textures->prefetchImages({writeSheetImage(std::string(c.stem) + ".png")});
        // The count is only meaningful once the decoding has finished, so the test waits before
        // reading it.
        textures->waitUntilPrefetched();
        // Without a picture waiting here, finding none after the load would prove nothing. Being
        // exactly one, it also shows that the previous case left none behind.
        ASSERT_EQ(textures->prefetchedImages(), 1u);

        cache()->addSpriteFramesWithFile(sheet.c_str());
        EXPECT_EQ(textures->prefetchedImages(), 0u);
        if (c.taken == nullptr) {
            EXPECT_EQ(cache()->spriteFrameByName("f"), nullptr);
        } else {
            ASSERT_NE(cache()->spriteFrameByName("f"), nullptr);
            EXPECT_EQ(cache()->spriteFrameByName("f")->getTexture(),
                      textures->textureForKey((folder.path() + c.taken).c_str()));
        }
        // The cases share the frame name "f"; for the broken sheet in particular, a frame left
        // from before would hide that nothing was loaded.
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    }
}

TEST_F(CCSpriteFrameCacheTest, SheetWithoutItsImageAddsNothingAndIsTriedAgainLater)
{
    // With no metadata the image wanted is late.png, which does not exist yet at the first load.
    const std::string sheet = folder.write("late.plist", plist(dict("frames", dict("f", str("x", "1")))));

    cache()->addSpriteFramesWithFile(sheet.c_str());
    EXPECT_EQ(cache()->spriteFrameByName("f"), nullptr);

    writeSheetImage("late.png");
    // The failed attempt must not have marked the sheet as loaded, or this second call would
    // return without reading it.
    cache()->addSpriteFramesWithFile(sheet.c_str());
    EXPECT_NE(cache()->spriteFrameByName("f"), nullptr);

    // Missing or unreadable plists are no sheet at all.
    cache()->addSpriteFramesWithFile((folder.path() + "absent.plist").c_str());
    const std::string broken = folder.write("broken.plist", "<plist><dict><key>frames</key>");
    // The image is present, so the cut-off property list is the only thing that can stop this
    // sheet.
    writeSheetImage("broken.png");
    cache()->addSpriteFramesWithFile(broken.c_str());
    // Removing by a sheet that cannot be read gives no frame names to remove, so the frame loaded
    // above stays, as the next line checks.
    cache()->removeSpriteFramesFromFile(broken.c_str());
    EXPECT_NE(cache()->spriteFrameByName("f"), nullptr);
}

TEST_F(CCSpriteFrameCacheTest, SheetIsParsedOnceAndTheFirstSheetKeepsASharedName)
{
    writeSheetImage("a.png");
    writeSheetImage("b.png");
    // The metadata gives a format but no texture name, so the image is still found by the sheet's
    // name.
    const std::string a = folder.write(
        "a.plist", plist(dict("frames", dict("shared", str("frame", "{{1,1},{2,2}}"))) + metadata(1)));
    const std::string b =
        folder.write("b.plist", plist(dict("frames", dict("shared", str("frame", "{{5,5},{6,6}}")) +
                                                         dict("own", str("frame", "{{7,7},{1,1}}"))) +
                                      metadata(1)));

    cache()->addSpriteFramesWithFile(a.c_str());
    // Kept to compare identity later: a reloaded frame with equal values would still be a
    // different object.
    CCSpriteFrame* first = cache()->spriteFrameByName("shared");
    ASSERT_NE(first, nullptr);

    // Changing the file does not matter: a loaded sheet is not read again.
    folder.write("a.plist",
                 plist(dict("frames", dict("shared", str("frame", "{{9,9},{9,9}}"))) + metadata(1)));
    cache()->addSpriteFramesWithFile(a.c_str());
    EXPECT_EQ(cache()->spriteFrameByName("shared"), first);

    cache()->addSpriteFramesWithFile(b.c_str());
    EXPECT_EQ(cache()->spriteFrameByName("shared"), first);
    // The rectangle is the one first read from a.plist, neither the rewritten 9,9 9x9 nor the 5,5
    // 6x6 of the second sheet.
    expectRect(first->getRectInPixels(), 1, 1, 2, 2);
    // A clash skips just the frame concerned; the rest of the second sheet is still added.
    EXPECT_NE(cache()->spriteFrameByName("own"), nullptr);
}

// Two sheets both claim the alias "player". Unlike a frame name, which stays with the first sheet,
// an alias passes to the sheet loaded last, and removing a sheet takes away only the aliases that
// still lead to its frames.
TEST_F(CCSpriteFrameCacheTest, AliasesResolveToTheLastSheetAndDieWithTheirFrames)
{
    writeSheetImage("heroes.png");
    writeSheetImage("bosses.png");
    const std::string heroes = folder.write(
        "heroes.plist", aliasedSheet("hero.png", "{{0,0},{8,8}}", {"hero", "player"}, "heroes.png"));
    const std::string bosses =
        folder.write("bosses.plist", aliasedSheet("boss.png", "{{8,8},{8,8}}", {"player"}, "bosses.png"));

    cache()->addSpriteFramesWithFile(heroes.c_str());
    CCSpriteFrame* hero = cache()->spriteFrameByName("hero.png");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(cache()->spriteFrameByName("hero"), hero);
    EXPECT_EQ(cache()->spriteFrameByName("player"), hero);

    cache()->addSpriteFramesWithFile(bosses.c_str());
    EXPECT_EQ(cache()->spriteFrameByName("player"), cache()->spriteFrameByName("boss.png"));

    // A frame still held elsewhere outlives its removal from the cache.
    hero->retain();
    // The retain above has to come first, because removal drops the cache's reference and the
    // frame is read again below.
    cache()->removeSpriteFramesFromFile(heroes.c_str());
    EXPECT_EQ(cache()->spriteFrameByName("hero.png"), nullptr);
    EXPECT_EQ(cache()->spriteFrameByName("hero"), nullptr);
    // By now this alias leads to boss.png, so removing the heroes sheet must leave it alone.
    EXPECT_NE(cache()->spriteFrameByName("player"), nullptr);
    expectRect(hero->getRect(), 0, 0, 8, 8);
    // Balances the retain above; the frame must not be used through this pointer afterwards.
    hero->release();

    // Removal also forgets that the sheet was loaded, so this call reads it again and brings back
    // both the frame and its alias.
    cache()->addSpriteFramesWithFile(heroes.c_str());
    ASSERT_NE(cache()->spriteFrameByName("hero"), nullptr);
    EXPECT_EQ(cache()->spriteFrameByName("hero"), cache()->spriteFrameByName("hero.png"));
    EXPECT_EQ(cache()->spriteFrameByName("nothing"), nullptr);
}

TEST_F(CCSpriteFrameCacheTest, EntriesOfUnknownFormatsOrShapesAreSkipped)
{
    writeSheetImage("odd.png");
    writeSheetImage("mixed.png");
    // The image and the frame entry are in order, which leaves the unknown format number 4 as the
    // reason why no frame appears.
    const std::string odd = folder.write(
        "odd.plist", plist(dict("frames", dict("f", str("frame", "{{0,0},{4,4}}"))) + metadata(4)));
    // A frame that is not a dictionary and an alias that is not a string are ignored; malformed
    // geometry reads as zero.
    const std::string mixed = folder.write(
        "mixed.plist",
        plist(dict("frames",
                   str("notAFrame", "oops") +
                       dict("good", str("spriteSize", "{3,3}") + str("textureRect", "{{1,2},{3,3}}") +
                                        key("aliases") +
                                        "<array><integer>7</integer><string>nice</string></array>") +
                       dict("garbled", str("spriteSize", "{3") + str("textureRect", "{{1,2},{3,3}"))) +
              metadata(3)));

    cache()->addSpriteFramesWithFile(odd.c_str());
    EXPECT_EQ(cache()->spriteFrameByName("f"), nullptr);

    cache()->addSpriteFramesWithFile(mixed.c_str());
    EXPECT_EQ(cache()->spriteFrameByName("notAFrame"), nullptr);
    ASSERT_NE(cache()->spriteFrameByName("nice"), nullptr);
    // The position comes from the texture rectangle and the size from the sprite size. Reaching
    // the frame through "nice" also shows that the integer before it did not end the alias list.
    expectRect(cache()->spriteFrameByName("nice")->getRectInPixels(), 1, 2, 3, 3);
    ASSERT_NE(cache()->spriteFrameByName("garbled"), nullptr);
    // Both strings lack a closing brace. The frame is still added, but its position and size all
    // read as zero rather than as the numbers that could be picked out.
    expectRect(cache()->spriteFrameByName("garbled")->getRectInPixels(), 0, 0, 0, 0);
}

TEST_F(CCSpriteFrameCacheTest, FramesKeepPixelsAndPointsApartAndCopyWhole)
{
    // The rectangle used below is larger than this 4 x 4 texture, which does not matter because
    // nothing is drawn.
    CCTexture2D* texture = rawTexture(4, 4, fixtures::solid(4, 4, {0, 0, 255, 255}));
    {
        ScopedContentScale retina(2.0f);
        // The arguments are in pixels. At a scale of 2 the getters for points halve them: 10,20
        // 30x40 becomes 5,10 15x20, and the offset 4,-6 becomes 2,-3.
        CCSpriteFrame* frame = CCSpriteFrame::createWithTexture(texture, CCRect(10, 20, 30, 40), true,
                                                                CCPoint(4, -6), CCSize(50, 60));
        expectRect(frame->getRect(), 5, 10, 15, 20);
        expectRect(frame->getRectInPixels(), 10, 20, 30, 40);
        EXPECT_TRUE(frame->getOffset().equals(CCPoint(2, -3)));
        EXPECT_TRUE(frame->getOriginalSize().equals(CCSize(25, 30)));

        auto* copy = static_cast<CCSpriteFrame*>(frame->copy());
        // The copy starts with a single reference that belongs to the caller, hence the release at
        // the end of this block.
        EXPECT_EQ(copy->retainCount(), 1u);
        // The copy refers to the same texture object; the pixels are not duplicated.
        EXPECT_EQ(copy->getTexture(), texture);
        EXPECT_TRUE(copy->isRotated());
        expectRect(copy->getRect(), 5, 10, 15, 20);
        EXPECT_TRUE(copy->getOffsetInPixels().equals(CCPoint(4, -6)));
        EXPECT_TRUE(copy->getOriginalSizeInPixels().equals(CCSize(50, 60)));
        copy->release();
    }

    // A frame that names its image asks the texture cache each time and holds nothing.
    const std::string image = writeSheetImage("named.png");
    auto* named = new CCSpriteFrame();
    named->initWithTextureFilename(image.c_str(), CCRect(0, 0, 4, 4), false, CCPointZero, CCSize(4, 4));
    // The frame was given only a file name, so this call is what brings the image into the texture
    // cache.
    CCTexture2D* cached = named->getTexture();
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached, CCTextureCache::sharedTextureCache()->textureForKey(image.c_str()));
    // The single reference is the cache's own, which shows that the frame has not retained the
    // texture it returned.
    EXPECT_EQ(cached->retainCount(), 1u);
    named->release();
}

}  // namespace
