/*
 * Checks the PVR reader at two depths. The plain tests unpack files held in memory and compare
 * where each mipmap level starts and how long it is, without GL. The fixture tests load files from
 * disk into a texture and look at format, size, filters and drawn pixels. Version 2 files get
 * their levels from the data length, version 3 files from a count in the header, so each version
 * has its own tables of accepted and refused files. Files are built by helpers, mostly wrong in
 * one respect only, so that a refusal points to one rule.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine.h"
#include "support/ImageFixtures.h"
#include "engine/core/textures/TextureProbe.h"
#include "support/TemporaryFolder.h"

using fixtures::pvr2;
using fixtures::pvr3;

namespace {

// Pixel type codes as version 2 headers carry them. Sizes in the tables follow from the format: a
// 4x4 level takes 32 bytes in RGBA4444, 64 in RGBA8888 and 16 in I8.
constexpr uint32_t kRGBA4444 = 0x10;
constexpr uint32_t kRGBA8888 = 0x12;
constexpr uint32_t kBGRA8888 = 0x1A;
constexpr uint32_t kI8 = 0x16;
constexpr uint32_t kPVRTC4 = 0x19;

// Version 3 names a format by its channels and the bits of each, so these values are put together
// by a helper and not written as codes.
const uint64_t kV3RGBA4444 = fixtures::pvr3Format("rgba", {4, 4, 4, 4});
const uint64_t kV3RGBA8888 = fixtures::pvr3Format("rgba", {8, 8, 8, 8});

// Filler for cases where only the amount of data matters.
std::string zeros(size_t count)
{
    return std::string(count, '\0');
}

// What one unpacking gave. After a refusal the list of levels stays empty.
struct Unpacked
{
    bool ok;
    std::vector<unsigned int> levels;
};

// Unpacks a file in memory; levels lists each level's length, checked to lie end to end from
// the first level's start.
Unpacked unpack(const std::string& file, bool version3, size_t dataStart = 52)
{
    // The levels point into the caller's bytes, so only their lengths leave this function and the
    // addresses are checked here.
    CCTexturePVR pvr;
    const auto* data = reinterpret_cast<const unsigned char*>(file.data());
    const auto length = static_cast<unsigned int>(file.size());
    Unpacked result{version3 ? pvr.unpackPVRv3Data(data, length) : pvr.unpackPVRv2Data(data, length), {}};
    if (!result.ok) return result;
    // The header takes 52 bytes in both versions; version 3 metadata moves the first level
    // further. Levels of 16 and 4 bytes then start at 52 and 68 and end at 72.
    size_t offset = dataStart;
    for (unsigned int i = 0; i < pvr.getNumberOfMipmaps(); ++i) {
        // Equal addresses also show that unpacking leaves the level data in place and makes no
        // copy.
        EXPECT_EQ(pvr.getMipmap(i).address, data + offset) << "level " << i;
        offset += pvr.getMipmap(i).len;
        result.levels.push_back(pvr.getMipmap(i).len);
    }
    EXPECT_LE(offset, file.size());
    return result;
}

// A version 2 file is cut until its data length is used up, each level half the size of the one
// before. For 4x4 RGBA4444 and 40 bytes: 4 * 4 * 2 = 32 for the first level, then 2 * 2 * 2 = 8
// for the second. Sides stop at 1, which is how a 1x1 file can reach sixteen levels of 16 bytes.
// No data at all is accepted and gives no levels.
TEST(CCTexturePVR, CutsVersion2LevelsFromTheDataLength)
{
    struct Case
    {
        const char* name;
        std::string file;
        std::vector<unsigned int> levels;
    };
    const Case cases[] = {
        {"4x4 RGBA4444, 32 bytes", pvr2(4, 4, kRGBA4444, zeros(32)), {32}},
        {"4x4 RGBA4444, 40 bytes", pvr2(4, 4, kRGBA4444, zeros(40)), {32, 8}},
        // A 1x1 level counts as 2 x 2 blocks, capped at the data present.
        {"1x1 RGBA8888, 16 bytes", pvr2(1, 1, kRGBA8888, zeros(16)), {16}},
        {"1x1 RGBA8888, 4 bytes", pvr2(1, 1, kRGBA8888, zeros(4)), {4}},
        {"2x2 RGBA8888, 20 bytes", pvr2(2, 2, kRGBA8888, zeros(20)), {16, 4}},
        {"sixteen levels", pvr2(1, 1, kRGBA8888, zeros(16 * 16)), std::vector<unsigned int>(16, 16)},
        {"no data", pvr2(4, 4, kRGBA4444, ""), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Unpacked result = unpack(c.file, false);
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.levels, c.levels);
    }
}

TEST(CCTexturePVR, RefusesVersion2FilesThatDoNotHoldWhatTheyAnnounce)
{
    std::string wrongTag = pvr2(4, 4, kRGBA4444, zeros(32));
    // Byte 44 lies in the header's tag. Everything else in the file stays valid, so the tag alone
    // causes the refusal.
    wrongTag[44] = 'X';
    struct Case
    {
        const char* name;
        std::string file;
    };
    // The last three cases hold exactly the bytes their size calls for (8 * 8 / 2 = 32, 2 * 2 * 4
    // = 16, 100 * 64 = 6400), so it is the missing support that refuses them. The huge level is
    // 0x10000 * 0x10000 texels, which is 0 in 32-bit arithmetic and would seem to fit if the
    // product wrapped.
    const Case cases[] = {
        {"shorter than the header", pvr2(4, 4, kRGBA4444, "").substr(0, 51)},
        {"wrong tag", wrongTag},
        {"unknown pixel type", pvr2(4, 4, 0x42, zeros(32))},
        {"data length beyond the file", fixtures::pvr2WithLength(4, 4, kRGBA4444, zeros(32), 33)},
        // A 1x1 level takes 16 bytes: 17 of them do not fit the level table.
        {"seventeen levels", pvr2(1, 1, kRGBA8888, zeros(17 * 16))},
        // GL reads 64 bytes for a 4x4 RGBA8888 level, whatever the file holds.
        {"first level short", pvr2(4, 4, kRGBA8888, zeros(32))},
        // The 2x2 level needs 8 bytes and has 4.
        {"second level short", pvr2(4, 4, kRGBA4444, zeros(36))},
        {"huge level", pvr2(0x10000, 0x10000, kI8, zeros(64))},
        // Not on this GL without configuration support.
        {"PVRTC", pvr2(8, 8, kPVRTC4, zeros(32))},
        {"BGRA without BGRA support", pvr2(2, 2, kBGRA8888, zeros(16))},
        {"not a power of two without NPOT support", pvr2(100, 64, kI8, zeros(6400))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(unpack(c.file, false).ok);
    }
}

TEST(CCTexturePVR, CutsVersion3LevelsFromTheHeaderCount)
{
    struct Case
    {
        const char* name;
        std::string file;
        // Where the first level must start, counted from the start of the file.
        size_t dataStart;
        std::vector<unsigned int> levels;
    };
    // Eight bytes of metadata move the data from 52 to 60. The two-level file ends with a 1x1
    // level that has only 4 bytes left, so its length is capped there as in version 2. In the last
    // case 48 bytes follow the header, but one announced level takes only 32 of them.
    const Case cases[] = {
        {"no levels", pvr3(kV3RGBA4444, 4, 4, 0, ""), 52, {}},
        {"one level after metadata", pvr3(kV3RGBA4444, 4, 4, 1, zeros(32), "meta1234"), 60, {32}},
        {"two levels", pvr3(kV3RGBA8888, 2, 2, 2, zeros(20)), 52, {16, 4}},
        // Whatever follows the announced levels is not a level.
        {"trailing bytes", pvr3(kV3RGBA4444, 4, 4, 1, zeros(48)), 52, {32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Unpacked result = unpack(c.file, true, c.dataStart);
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.levels, c.levels);
    }
}

TEST(CCTexturePVR, RefusesVersion3FilesThatDoNotHoldWhatTheyAnnounce)
{
    std::string wrongVersion = pvr3(kV3RGBA4444, 4, 4, 1, zeros(32));
    // The version is the first four bytes of the header, and this is the last of them.
    wrongVersion[3] = 2;
    struct Case
    {
        const char* name;
        std::string file;
    };
    // The 16-bit format comes with all 4 * 4 * 8 = 128 bytes it needs, so only the format can be
    // refused. Seventeen levels also have all their data and exceed only the level table. A 4x4
    // RGBA8888 level needs 64 bytes: one case has 10, the other has the first level whole and
    // nothing for the second.
    const Case cases[] = {
        {"51 bytes", pvr3(kV3RGBA4444, 4, 4, 0, "").substr(0, 51)},
        {"wrong version", wrongVersion},
        {"unknown pixel format", pvr3(fixtures::pvr3Format("rgba", {16, 16, 16, 16}), 4, 4, 1, zeros(128))},
        {"PVRTC without support", pvr3(3, 8, 8, 1, zeros(32))},
        {"seventeen levels", pvr3(kV3RGBA8888, 1, 1, 17, zeros(17 * 16))},
        // 52 plus this length wraps round to 36 in 32 bits, inside the header.
        {"metadata length that overflows",
         fixtures::pvr3WithMetadataLength(kV3RGBA4444, 4, 4, 1, zeros(32), 0xFFFFFFF0u)},
        {"metadata beyond the file", fixtures::pvr3WithMetadataLength(kV3RGBA4444, 4, 4, 1, zeros(32), 33)},
        {"level shorter than GL reads", pvr3(kV3RGBA8888, 4, 4, 1, zeros(10))},
        {"second level missing", pvr3(kV3RGBA8888, 4, 4, 2, zeros(64))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(unpack(c.file, true).ok);
    }
}

TEST_F(TextureTest, LoadsPVRFilesPlainGzippedOrCCZ)
{
    // Two opaque and two translucent texels, row 0 first.
    const std::string texels =
        fixtures::bytes({255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128, 10, 20, 30, 40});
    const std::vector<GLPixel> expected = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 128}, {10, 20, 30, 40}};
    // The same bytes go into all four files, so the packing is the only difference between them
    // and one expected picture serves for each.
    const std::string file = pvr2(2, 2, kRGBA8888, texels, 0xFF);
    TemporaryFolder folder;
    for (const std::string& path : {folder.write("plain.pvr", file), folder.write("upper.PVR", file),
                                    folder.write("packed.pvr.gz", fixtures::gzip(file)),
                                    folder.write("packed.pvr.ccz", fixtures::ccz(file))}) {
        SCOPED_TRACE(path);
        // A new texture for each path, so nothing from an earlier load can satisfy the checks.
        CCTexture2D texture;
        ASSERT_TRUE(texture.initWithPVRFile(path.c_str()));
        EXPECT_NE(texture.getName(), 0u);
        EXPECT_EQ(texture.getPixelsWide(), 2u);
        EXPECT_EQ(texture.getPixelsHigh(), 2u);
        EXPECT_EQ(texture.getContentSizeInPixels().width, 2);
        EXPECT_EQ(texture.getMaxS(), 1.0f);
        EXPECT_EQ(texture.getMaxT(), 1.0f);
        EXPECT_EQ(texture.getPixelFormat(), kCCTexture2DPixelFormat_RGBA8888);
        EXPECT_FALSE(texture.hasPremultipliedAlpha());
        EXPECT_FALSE(texture.hasMipmaps());
        EXPECT_EQ(texture.getShaderProgram(), nullptr);
        EXPECT_EQ(drawTexture(&texture), expected);
    }

    // The name decides the unpacking: a gzip file without ".gz" is read as it is, and fails.
    CCTexture2D misnamed;
    // Gzip bytes read as a PVR header do not carry the right tag.
    EXPECT_FALSE(misnamed.initWithPVRFile(folder.write("misnamed.pvr", fixtures::gzip(file)).c_str()));
    CCTexture2D missing;
    EXPECT_FALSE(missing.initWithPVRFile(folder.file("missing.pvr.gz").c_str()));
    CCTexture2D empty;
    EXPECT_FALSE(empty.initWithPVRFile(folder.write("empty.pvr", "").c_str()));

    // The switch is static and affects loads made after it. The same plain.pvr reported false in
    // the loop above and must report true now.
    CCTexture2D::PVRImagesHavePremultipliedAlpha(true);
    CCTexture2D premultiplied;
    ASSERT_TRUE(premultiplied.initWithPVRFile(folder.file("plain.pvr").c_str()));
    EXPECT_TRUE(premultiplied.hasPremultipliedAlpha());
}

TEST_F(TextureTest, PVRPixelFormatsAndLevelsReachTheTexture)
{
    TemporaryFolder folder;
    {
        // 0x842F and 0xF0F0 as little-endian 16-bit texels.
        const std::string file = pvr3(kV3RGBA4444, 2, 1, 1, fixtures::bytes({0x2F, 0x84, 0xF0, 0xF0}));
        CCTexture2D texture;
        ASSERT_TRUE(texture.initWithPVRFile(folder.write("rgba4444.pvr", file).c_str()));
        EXPECT_EQ(texture.getPixelFormat(), kCCTexture2DPixelFormat_RGBA4444);
        // Each 4-bit channel is widened by repeating it: 0x842F gives 8, 4, 2, F and so 0x88,
        // 0x44, 0x22, 0xFF.
        EXPECT_EQ(drawTexture(&texture),
                  std::vector<GLPixel>({{0x88, 0x44, 0x22, 0xFF}, {0xFF, 0, 0xFF, 0}}));
    }
    {
        // Blue, green, red, alpha in the file.
        const std::string file = pvr2(1, 1, kBGRA8888, fixtures::bytes({0x10, 0x20, 0x30, 0xFF}));
        CCTexture2D texture;
        ASSERT_TRUE(texture.initWithPVRFile(folder.write("bgra.pvr", file).c_str()));
        // The first file byte is blue, so 0x10 must come out third and 0x30 first.
        EXPECT_EQ(drawTexture(&texture), std::vector<GLPixel>({{0x30, 0x20, 0x10, 0xFF}}));
    }
    {
        // Not a power of two: this GL takes any size.
        const std::string file = pvr2(100, 64, kI8, std::string(6400, '\x40'));
        CCTexture2D texture;
        ASSERT_TRUE(texture.initWithPVRFile(folder.write("npot.pvr", file).c_str()));
        EXPECT_EQ(texture.getPixelFormat(), kCCTexture2DPixelFormat_I8);
        // One intensity byte fills red, green and blue, and alpha reads as opaque.
        EXPECT_EQ(drawTexture(&texture)[0], GLPixel({0x40, 0x40, 0x40, 0xFF}));
    }
    {
        // A 2x2 level of 16 bytes and a 1x1 level of 4.
        const std::string file = pvr3(kV3RGBA8888, 2, 2, 2, zeros(20));
        CCTexture2D texture;
        ASSERT_TRUE(texture.initWithPVRFile(folder.write("levels.pvr", file).c_str()));
        EXPECT_TRUE(texture.hasMipmaps());
        EXPECT_EQ(textureParameter(texture.getName(), GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);
        texture.setAliasTexParameters();
        // Switching to nearest sampling must keep a mipmap filter: only the choice of texel within
        // a level changes.
        EXPECT_EQ(textureParameter(texture.getName(), GL_TEXTURE_MIN_FILTER), GL_NEAREST_MIPMAP_NEAREST);
    }
    {
        // No levels: a texture object without GL storage.
        CCTexture2D texture;
        // Success does not imply a GL texture: the size comes from the header, while the name
        // stays 0 because there was nothing to upload.
        EXPECT_TRUE(
            texture.initWithPVRFile(folder.write("nolevels.pvr", pvr3(kV3RGBA8888, 4, 4, 0, "")).c_str()));
        EXPECT_EQ(texture.getName(), 0u);
        EXPECT_EQ(texture.getPixelsWide(), 4u);
    }
}

TEST_F(TextureTest, PVRFilesThisGLCannotTakeFail)
{
    const int max = CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    TemporaryFolder folder;
    struct Case
    {
        const char* name;
        std::string file;
    };
    // Each file holds all the data its header calls for, so only the format or the width can make
    // the load fail. The last one is a single row of max + 1 one-byte texels.
    const Case cases[] = {
        {"PVRTC", pvr2(8, 8, kPVRTC4, zeros(32))},
        {"PVRTC version 3", pvr3(3, 8, 8, 1, zeros(32))},
        {"wider than GL allows",
         pvr2(static_cast<uint32_t>(max) + 1, 1, kI8, zeros(static_cast<size_t>(max) + 1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCTexture2D texture;
        EXPECT_FALSE(texture.initWithPVRFile(folder.write("file.pvr", c.file).c_str()));
        EXPECT_EQ(texture.getName(), 0u);
        // A refused load must not leave an error behind, or a later check would blame an unrelated
        // call.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// The engine remembers which texture is bound and skips a bind that would change nothing. Had the
// load bound its texture directly through GL, the memory would still name the earlier texture, the
// second bind would be skipped and GL would stay on the loaded one.
TEST_F(TextureTest, PVRLoadKeepsTheStateCacheInStep)
{
    const unsigned char texel[4] = {1, 2, 3, 4};
    CCTexture2D before;
    before.initWithData(texel, kCCTexture2DPixelFormat_RGBA8888, 1, 1, CCSize(1, 1));
    ccGLBindTexture2D(before.getName());

    TemporaryFolder folder;
    CCTexture2D loaded;
    ASSERT_TRUE(loaded.initWithPVRFile(folder.write("a.pvr", pvr2(1, 1, kRGBA8888, zeros(4))).c_str()));
    // With equal names the last check would pass whatever the load did.
    ASSERT_NE(loaded.getName(), before.getName());

    // Binding the earlier texture again must reach GL: the load bound its own through the cache.
    ccGLBindTexture2D(before.getName());
    EXPECT_EQ(boundTexture2D(), before.getName());
}

// ETC files never load, however well formed and whatever GL offers.
TEST_F(TextureTest, ETCFilesNeverLoad)
{
    // One differential block: base colour (31, 0, 0) in five bits, table 0, every index 0 (+2).
    const std::string block = fixtures::bytes({0xF8, 0x00, 0x00, 0x02, 0, 0, 0, 0});
    // Eight bytes of block data cover a whole 4x4 image, so the red file is complete.
    TemporaryFolder folder;
    for (const char* name : {"red.pkm", "missing.pkm"}) {
        SCOPED_TRACE(name);
        // Only the red file is written; for the other name just the path is made, and nothing
        // exists there.
        const std::string path = std::string(name) == "red.pkm"
                                     ? folder.write(name, fixtures::pkm(4, 4, 4, 4, block))
                                     : folder.file(name);
        CCTexture2D texture;
        EXPECT_FALSE(texture.initWithETCFile(path.c_str()));
        EXPECT_EQ(texture.getName(), 0u);
        // Even the size in a well-formed header does not reach the texture.
        EXPECT_EQ(texture.getPixelsWide(), 0u);
    }
}

}  // namespace
