/*
 * Checks how CCImage turns PNG, TIFF, JPEG, WebP and raw bytes into RGBA pixels, and which input
 * it refuses. The fixtures build encoded images in memory, decode() hands them to the image,
 * pixelsOf() copies the result out and expectPixel() compares it with values worked out by hand.
 * The table-driven tests make a new CCImage for each case, so no pixels, size or flags carry over
 * from one case to the next. For the size limits, headers are made to claim more than their data
 * holds, which separates a refusal by header from a failure while decoding.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine.h"
#include "support/ImageFixtures.h"
#include "support/TemporaryFolder.h"

using fixtures::Rgba;

namespace {

// Four distinct pixels, so that row order and channel order show.
const std::vector<Rgba> kQuad = {{200, 100, 50, 128}, {0, 255, 0, 255}, {10, 20, 30, 0}, {255, 255, 255, 64}};

// Copies the pixels as raw memory, so it relies on Rgba being four bytes in the order r, g, b, a.
// Call it only after a successful decode: a failed one leaves getData() null.
std::vector<Rgba> pixelsOf(CCImage& image)
{
    std::vector<Rgba> out(static_cast<size_t>(image.getWidth()) * image.getHeight());
    std::memcpy(out.data(), image.getData(), out.size() * 4);
    return out;
}

// Passes 0 x 0 as the size because an encoded image brings its own in the header. Raw pixels have
// no header, so the raw data tests call the image directly with a size.
bool decode(CCImage& image, const std::string& bytes, CCImage::EImageFormat format)
{
    return image.initWithImageData(bytes.data(), static_cast<long>(bytes.size()), format, 0, 0, 8);
}

// The tolerance covers colour only. Alpha must match exactly, even for lossy or rounded formats.
void expectPixel(const Rgba& actual, const Rgba& expected, int tolerance)
{
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_EQ(actual.a, expected.a);
}

TEST(CCImage, DecodesEveryFormatToTopDownRgba)
{
    // Colours scaled by alpha, rounded.
    const std::vector<Rgba> premultiplied = {
        {100, 50, 25, 128}, {0, 255, 0, 255}, {0, 0, 0, 0}, {64, 64, 64, 64}};
    // Encoding without alpha drops the fourth channel, so the decoder has to fill in 255 and leave
    // the colours unscaled: the first pixel comes back as 200, 100, 50, 255, not as 100, 50, 25,
    // 128.
    std::vector<Rgba> opaque = kQuad;
    for (Rgba& p : opaque) p.a = 255;

    struct Case
    {
        const char* name;
        std::string bytes;
        CCImage::EImageFormat format;
        // The flag the image must report, which also tells which colours to expect. With alpha 128
        // a red of 200 becomes 200 * 128 / 255 = 100.4, stored as 100; with straight alpha it
        // stays 200.
        bool premultiplied;
        std::vector<Rgba> expected;
        // Largest difference allowed per colour channel: 3 for lossy JPEG, 1 for the TIFF with
        // alpha, 0 where the result must be exact.
        int tolerance;
    };
    const Case cases[] = {
        {"png with alpha", fixtures::pngBytes(2, 2, kQuad, true), CCImage::kFmtPng, true, premultiplied, 0},
        {"opaque png", fixtures::pngBytes(2, 2, kQuad, false), CCImage::kFmtPng, false, opaque, 0},
        {"tiff with alpha", fixtures::tiffBytes(2, 2, kQuad, true), CCImage::kFmtTiff, true, premultiplied,
         1},
        {"opaque tiff", fixtures::tiffBytes(2, 2, kQuad, false), CCImage::kFmtTiff, false, opaque, 0},
        {"jpeg", fixtures::jpegBytes(2, 2, fixtures::solid(2, 2, {40, 120, 200, 255})), CCImage::kFmtJpg,
         false, fixtures::solid(2, 2, {40, 120, 200, 255}), 3},
        // WebP keeps straight alpha.
        {"webp", fixtures::webpBytes(2, 2, kQuad), CCImage::kFmtWebp, false, kQuad, 0},
        // The decoder goes by the bytes, not by the code it is given.
        {"png named jpeg", fixtures::pngBytes(2, 2, kQuad, true), CCImage::kFmtJpg, true, premultiplied, 0},
        {"tiff of unknown kind", fixtures::tiffBytes(2, 2, kQuad, false), CCImage::kFmtUnKnown, false, opaque,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fixture that could not encode its image would otherwise look like a decoder failure.
        ASSERT_FALSE(c.bytes.empty());
        CCImage image;
        ASSERT_TRUE(decode(image, c.bytes, c.format));
        EXPECT_EQ(image.getWidth(), 2);
        EXPECT_EQ(image.getHeight(), 2);
        EXPECT_EQ(image.getBitsPerComponent(), 8);
        // Holds for opaque sources too, since the output has an alpha channel whatever the file
        // had.
        EXPECT_TRUE(image.hasAlpha());
        EXPECT_EQ(image.isPremultipliedAlpha(), c.premultiplied);
        const std::vector<Rgba> pixels = pixelsOf(image);
        for (size_t i = 0; i < pixels.size(); ++i) {
            SCOPED_TRACE(i);
            // A transparent pixel's colour is whatever the encoder kept.
            if (c.expected[i].a == 0 && !c.premultiplied) continue;
            // Premultiplied cases still compare the transparent pixel: 10, 20, 30 at alpha 0 has
            // to come out as four zeros.
            expectPixel(pixels[i], c.expected[i], c.tolerance);
        }
    }
}

// Every PNG comes back with its stored samples: no gamma conversion, whichever colour chunks the file
// has or lacks, and 16-bit samples as v / 257.
TEST(CCImage, PngsDecodeToTheirStoredSamples)
{
    // Writes the samples high byte first, as PNG stores them: 9540 is 0x2544 and becomes the bytes
    // 0x25, 0x44.
    auto be16 = [](std::initializer_list<uint16_t> samples) {
        std::string out;
        for (uint16_t v : samples) out += {static_cast<char>(v >> 8), static_cast<char>(v & 0xff)};
        return out;
    };
    // A gAMA chunk holds the gamma times 100000 as a big-endian 32-bit number: 0x000186a0 is
    // 100000, and 0x000055f0 below is 22000.
    const std::string linearGamma = fixtures::bytes({0, 1, 0x86, 0xa0});  // gAMA 1.0
    const std::string oddGamma = fixtures::bytes({0, 0, 0x55, 0xf0});     // gAMA 0.22
    const std::string srgb = fixtures::bytes({0});
    const std::vector<std::pair<std::string, std::string>> none;

    struct Case
    {
        const char* name;
        std::string png;
        bool premultiplied;
        Rgba expected[2];
    };
    // The expected values follow from v / 257: 9540 gives 37, 32896 gives 128 and 25700 gives 100.
    // Red 65535 at alpha 32896 is 255 at alpha 128, which premultiplies to 128. The rgba cases
    // report premultiplied even when their pixels are all opaque, because the flag follows the
    // file's alpha channel and not the pixel values.
    const Case cases[] = {
        {"16-bit rgb, no colour chunk",
         fixtures::pngChunks(2, 1, 16, 2, be16({9540, 32896, 65535, 0, 257, 25700}), none),
         false,
         {{37, 128, 255, 255}, {0, 1, 100, 255}}},
        {"16-bit rgba, no colour chunk",
         fixtures::pngChunks(2, 1, 16, 6, be16({9540, 9540, 9540, 65535, 65535, 0, 0, 32896}), none),
         true,
         {{37, 37, 37, 255}, {128, 0, 0, 128}}},
        {"16-bit grey with linear gamma",
         fixtures::pngChunks(2, 1, 16, 0, be16({9540, 51400}), {{"gAMA", linearGamma}}),
         false,
         {{37, 37, 37, 255}, {200, 200, 200, 255}}},
        {"8-bit rgb with linear gamma",
         fixtures::pngChunks(2, 1, 8, 2, fixtures::bytes({37, 128, 200, 1, 2, 3}), {{"gAMA", linearGamma}}),
         false,
         {{37, 128, 200, 255}, {1, 2, 3, 255}}},
        {"8-bit rgba with odd gamma",
         fixtures::pngChunks(2, 1, 8, 6, fixtures::bytes({37, 128, 200, 255, 90, 60, 30, 255}),
                             {{"gAMA", oddGamma}}),
         true,
         {{37, 128, 200, 255}, {90, 60, 30, 255}}},
        {"8-bit rgb marked sRGB",
         fixtures::pngChunks(2, 1, 8, 2, fixtures::bytes({37, 128, 200, 1, 2, 3}), {{"sRGB", srgb}}),
         false,
         {{37, 128, 200, 255}, {1, 2, 3, 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCImage image;
        ASSERT_TRUE(decode(image, c.png, CCImage::kFmtPng));
        // The size has to be asserted before the loop below, which indexes two pixels without
        // looking at how many were decoded.
        ASSERT_EQ(image.getWidth(), 2);
        ASSERT_EQ(image.getHeight(), 1);
        EXPECT_EQ(image.isPremultipliedAlpha(), c.premultiplied);
        const std::vector<Rgba> pixels = pixelsOf(image);
        for (size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            expectPixel(pixels[i], c.expected[i], 0);
        }
    }
}

TEST(CCImage, UndecodableDataFailsWithNoPixels)
{
    const std::string png = fixtures::pngBytes(2, 2, kQuad, true);
    const std::string webp = fixtures::webpBytes(2, 2, kQuad);
    struct Case
    {
        const char* name;
        std::string bytes;
        CCImage::EImageFormat format;
    };
    // The first 8 bytes of a PNG are only its signature, so that case ends before any image
    // header. WebP is the exception to going by the bytes: a valid PNG passed as kFmtWebp must
    // fail, although the same kind of file passed as kFmtJpg decodes.
    const Case cases[] = {
        {"garbage", "this is not an image at all", CCImage::kFmtPng},
        {"truncated png", png.substr(0, png.size() / 2), CCImage::kFmtPng},
        {"png header only", png.substr(0, 8), CCImage::kFmtPng},
        {"png read as webp", png, CCImage::kFmtWebp},
        {"truncated webp", webp.substr(0, webp.size() / 2), CCImage::kFmtWebp},
        {"truncated jpeg", fixtures::jpegBytes(8, 8, fixtures::solid(8, 8, {1, 2, 3, 255})).substr(0, 20),
         CCImage::kFmtJpg},
        {"truncated tiff", fixtures::tiffBytes(2, 2, kQuad, true).substr(0, 12), CCImage::kFmtTiff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCImage image;
        EXPECT_FALSE(decode(image, c.bytes, c.format));
        EXPECT_EQ(image.getData(), nullptr);
    }

    // The PNG itself is valid, so in the last two calls only the length of 0 or -1 can be the
    // reason for the refusal.
    CCImage image;
    EXPECT_FALSE(image.initWithImageData(nullptr, 10, CCImage::kFmtPng, 0, 0, 8));
    EXPECT_FALSE(image.initWithImageData(png.data(), 0, CCImage::kFmtPng, 0, 0, 8));
    EXPECT_FALSE(image.initWithImageData(png.data(), -1, CCImage::kFmtPng, 0, 0, 8));
}

// The bytes with the 16-bit big-endian value at `offset` replaced.
std::string patched16(std::string bytes, size_t offset, uint16_t value)
{
    // Works on its own copy of the bytes. The offset must leave room for two: 8200 is 0x2008 and
    // is written as 0x20, 0x08.
    bytes[offset] = static_cast<char>(value >> 8);
    bytes[offset + 1] = static_cast<char>(value & 0xff);
    return bytes;
}

// A baseline JPEG whose frame header claims another size.
std::string jpegClaiming(uint16_t width, uint16_t height)
{
    const std::string jpeg = fixtures::jpegBytes(8, 8, fixtures::solid(8, 8, {1, 2, 3, 255}));
    // FF C0 marks the frame header of a baseline JPEG. Two marker bytes, two length bytes and one
    // precision byte put the height at offset 5 and the width at offset 7.
    const size_t frame = jpeg.find("\xff\xc0");
    EXPECT_NE(frame, std::string::npos);
    // Marker, length, precision, then height and width.
    return patched16(patched16(jpeg, frame + 5, height), frame + 7, width);
}

// A lossless WebP whose header claims another size (14 bits each, stored less one).
std::string webpClaiming(uint32_t width, uint32_t height)
{
    std::string webp = fixtures::webpBytes(1, 1, {{1, 2, 3, 255}});
    // The chunk name sits at 12, after "RIFF", the file size and "WEBP". Its 4-byte length and a
    // signature byte follow, so the packed size starts at byte 21.
    EXPECT_EQ(webp.substr(12, 4), "VP8L");
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(static_cast<uint8_t>(webp[21 + i])) << (8 * i);
    // Clears the low 28 bits and keeps the top four, which are not part of the size. A side of
    // 16383 is stored as 16382, the width in bits 0 to 13 and the height in bits 14 to 27.
    bits = (bits & ~((1u << 28) - 1)) | ((width - 1) & 0x3fff) | (((height - 1) & 0x3fff) << 14);
    for (int i = 0; i < 4; ++i) webp[21 + i] = static_cast<char>(bits >> (8 * i));
    return webp;
}

// Downloaded bytes can claim any size: past what GL takes as a texture (16384 on a side) or past
// 64 Mpixels, an image is refused from its header, at once, with no pixel memory.
TEST(CCImage, ImagesPastTheTextureBoundsAreRefusedFromTheirHeaders)
{
    // One pixel past the largest side, used both as a single row and as a single column so that
    // width and height are each tested alone.
    const auto line = fixtures::solid(16385, 1, {1, 2, 3, 255});
    struct Case
    {
        const char* name;
        std::string bytes;
        CCImage::EImageFormat format;
    };
    // The PNGs' pixel data is far shorter than their headers claim: only the header is read.
    const Case cases[] = {
        {"png of 65535 x 65535", fixtures::pngChunks(65535, 65535, 8, 2, "", {}), CCImage::kFmtPng},
        {"png of 8193 x 8193", fixtures::pngChunks(8193, 8193, 8, 2, "", {}), CCImage::kFmtPng},
        {"wide png", fixtures::pngBytes(16385, 1, line, false), CCImage::kFmtPng},
        {"tall png", fixtures::pngBytes(1, 16385, line, false), CCImage::kFmtPng},
        {"jpeg of 65280 x 65329", jpegClaiming(65280, 65329), CCImage::kFmtJpg},
        {"jpeg of 8200 x 8200", jpegClaiming(8200, 8200), CCImage::kFmtJpg},
        {"wide tiff", fixtures::tiffBytes(16385, 1, line, true), CCImage::kFmtTiff},
        {"tall tiff", fixtures::tiffBytes(1, 16385, line, true), CCImage::kFmtTiff},
        {"webp of 16383 x 16383", webpClaiming(16383, 16383), CCImage::kFmtWebp},
    };
    // The cases reach both limits separately. 8193 x 8193 has sides well under 16384 but
    // 67,125,249 pixels, so only the limit on the area can refuse it; 16385 x 1 has few pixels and
    // fails on its side.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        CCImage image;
        // Capturing starts just before the decode and ends where the text is read back, once per
        // case. The check depends on the wording of the logged message, so changing that message
        // means changing this test.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(decode(image, c.bytes, c.format));
        // Refused for its size, not by running out of data after a huge allocation.
        EXPECT_NE(testing::internal::GetCapturedStdout().find("too large to decode"), std::string::npos);
        EXPECT_EQ(image.getData(), nullptr);
        // The claimed size must not stay behind in an image that was refused.
        EXPECT_EQ(image.getWidth(), 0);
    }

    // The largest side still decodes, and so does a claimed size within the bounds.
    CCImage wide;
    // Exactly 16384 has to pass, so the limit is inclusive.
    ASSERT_TRUE(decode(wide, fixtures::pngBytes(16384, 1, line, false), CCImage::kFmtPng));
    EXPECT_EQ(wide.getWidth(), 16384);
    CCImage small;
    // Writing the true size of 1 x 1 leaves a decodable file, which shows that the rewriting
    // itself does not break the WebP refused above.
    EXPECT_TRUE(decode(small, webpClaiming(1, 1), CCImage::kFmtWebp));
}

TEST(CCImage, RawDataIsCopiedExactly)
{
    std::vector<uint8_t> bytes = fixtures::toBytes(kQuad);
    bytes.insert(bytes.end(), {0xEE, 0xEE, 0xEE, 0xEE});  // beyond 2 x 2: must not be read as pixels
    CCImage image;
    // Passes 20 bytes for an image that needs 2 * 2 * 4 = 16: surplus data is accepted and left
    // out.
    ASSERT_TRUE(image.initWithImageData(bytes.data(), static_cast<long>(bytes.size()), CCImage::kFmtRawData,
                                        2, 2, 8));
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_EQ(image.getHeight(), 2);
    EXPECT_TRUE(image.hasAlpha());
    // Raw pixels are taken as they are. Their alpha of 128 is not multiplied into the colours, so
    // the flag has to stay false.
    EXPECT_FALSE(image.isPremultipliedAlpha());
    EXPECT_EQ(std::memcmp(image.getData(), bytes.data(), 16), 0);
    // The image owns a copy.
    EXPECT_NE(image.getData(), bytes.data());
}

TEST(CCImage, RawDataOfBadSizeIsRefused)
{
    // Data is plentiful, 64 bytes or enough for 4 x 4, so only the zero side can cause the
    // refusal.
    const std::vector<uint8_t> bytes(64, 7);
    struct Case
    {
        const char* name;
        long length;
        int width;
        int height;
    };
    const Case cases[] = {
        {"zero width", 64, 0, 2},
        {"zero height", 64, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCImage image;
        EXPECT_FALSE(image.initWithRawData(bytes.data(), c.length, c.width, c.height, 8));
        EXPECT_EQ(image.getData(), nullptr);
    }
}

TEST(CCImage, ReadsImageFiles)
{
    TemporaryFolder folder;
    const std::string path = folder.write("ui/icon.png", fixtures::pngBytes(2, 2, kQuad, false));
    const std::string empty = folder.write("empty.png", "");

    CCImage image;
    ASSERT_TRUE(image.initWithImageFile(path.c_str(), CCImage::kFmtPng));
    EXPECT_EQ(image.getWidth(), 2);
    // Pixel 1 is the right one of the top row, pure green in kQuad.
    EXPECT_EQ(pixelsOf(image)[1].g, 255);

    CCImage missing;
    EXPECT_FALSE(missing.initWithImageFile(folder.file("nothing.png").c_str(), CCImage::kFmtPng));
    CCImage nothing;
    // The file exists but holds no bytes, a different path from the missing file above.
    EXPECT_FALSE(nothing.initWithImageFile(empty.c_str(), CCImage::kFmtPng));
    EXPECT_EQ(nothing.getData(), nullptr);
    CCFileUtils::purgeFileUtils();
}

}  // namespace
