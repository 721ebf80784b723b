/*
 * Loads a PVR file into memory, inflating it first when the path names CCZ or gzip, then offers
 * the buffer to the version 2 parser and, if that refuses, to the version 3 parser. The accepting
 * parser picks a row of kFormats, and cutLevels fills the level table with pointers into the
 * buffer. createGLTexture uploads from that table, so it has to run after a successful unpack and
 * before the buffer is freed. The loader owns the GL name until setRetainName hands it on.
 */
#include "core/textures/CCTexturePVR.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "core/CCConfiguration.h"
#include "core/CCFileUtils.h"
#include "core/ZipUtils.h"
#include "core/math/ccUtils.h"
#include "core/shaders/ccGLStateCache.h"

namespace {

constexpr uint32_t kPVRv2Tag = 0x21525650;      // "PVR!"
constexpr uint32_t kPVRv3Version = 0x03525650;  // "PVR" 3
constexpr unsigned int kHeaderLength = 52;

// The values index kFormats, so both lists must keep the same order; a row inserted in one alone
// shifts every later format.
enum PVRFormatRow
{
    kRowBGRA8888,
    kRowRGBA8888,
    kRowRGBA4444,
    kRowRGB5A1,
    kRowRGB565,
    kRowRGB888,
    kRowA8,
    kRowI8,
    kRowAI88,
    kRowPVRTC2RGB,
    kRowPVRTC2RGBA,
    kRowPVRTC4RGB,
    kRowPVRTC4RGBA,
};

// Fills the data format and type of the PVRTC rows, which glCompressedTexImage2D does not take.
constexpr GLenum kNoEnum = 0xFFFFFFFF;

// The EXT extension that Mesa offers for BGRA data wants the same internal format as the data
// format (the IMG one took GL_RGBA).
const ccPVRTexturePixelFormatInfo kFormats[] = {
    {GL_BGRA_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 32, false, true, kCCTexture2DPixelFormat_RGBA8888},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32, false, true, kCCTexture2DPixelFormat_RGBA8888},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16, false, true, kCCTexture2DPixelFormat_RGBA4444},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16, false, true, kCCTexture2DPixelFormat_RGB5A1},
    {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, false, false, kCCTexture2DPixelFormat_RGB565},
    {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 24, false, false, kCCTexture2DPixelFormat_RGB888},
    {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8, false, true, kCCTexture2DPixelFormat_A8},
    {GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8, false, false, kCCTexture2DPixelFormat_I8},
    {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16, false, true, kCCTexture2DPixelFormat_AI88},
    {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, kNoEnum, kNoEnum, 2, true, false, kCCTexture2DPixelFormat_PVRTC2},
    {GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, kNoEnum, kNoEnum, 2, true, true, kCCTexture2DPixelFormat_PVRTC2},
    {GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, kNoEnum, kNoEnum, 4, true, false, kCCTexture2DPixelFormat_PVRTC4},
    {GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, kNoEnum, kNoEnum, 4, true, true, kCCTexture2DPixelFormat_PVRTC4},
};

struct Version2Type
{
    uint32_t type;
    PVRFormatRow row;
};

// Searched in this order; the PVRTC rows only with PVRTC support.
constexpr Version2Type kVersion2Types[] = {
    {0x1A, kRowBGRA8888}, {0x12, kRowRGBA8888},   {0x10, kRowRGBA4444},   {0x11, kRowRGB5A1},
    {0x13, kRowRGB565},   {0x15, kRowRGB888},     {0x1B, kRowA8},         {0x16, kRowI8},
    {0x17, kRowAI88},     {0x18, kRowPVRTC2RGBA}, {0x19, kRowPVRTC4RGBA},
};
// The first nine entries need no PVRTC support. A new uncompressed entry belongs before the PVRTC
// ones and raises this count, or findFormat skips it where PVRTC is not supported.
constexpr size_t kVersion2PlainTypes = 9;

// Uncompressed version-3 formats: the lower-case channel letters in the low 32 bits, the bits
// of each channel in the high 32 bits.
constexpr uint64_t version3Format(const char* letters, const uint8_t* bits)
{
    // The first letter lands in the lowest byte: "rgb" with 5, 6, 5 gives 0x00626772 low and
    // 0x00050605 high, so the key is 0x0005060500626772. The loop ends at the terminator, which
    // leaves unused channels zero.
    uint64_t low = 0;
    uint64_t high = 0;
    for (int i = 0; i < 4 && letters[i]; ++i) {
        low |= static_cast<uint64_t>(static_cast<uint8_t>(letters[i])) << (8 * i);
        high |= static_cast<uint64_t>(bits[i]) << (8 * i);
    }
    return low | (high << 32);
}

constexpr uint8_t k8888[] = {8, 8, 8, 8};
constexpr uint8_t k4444[] = {4, 4, 4, 4};
constexpr uint8_t k5551[] = {5, 5, 5, 1};
constexpr uint8_t k565[] = {5, 6, 5, 0};
constexpr uint8_t k888[] = {8, 8, 8, 0};
constexpr uint8_t k8[] = {8, 0, 0, 0};
constexpr uint8_t k88[] = {8, 8, 0, 0};

struct Version3Format
{
    uint64_t format;
    PVRFormatRow row;
};

constexpr Version3Format kVersion3Formats[] = {
    {version3Format("bgra", k8888), kRowBGRA8888},
    {version3Format("rgba", k8888), kRowRGBA8888},
    {version3Format("rgba", k4444), kRowRGBA4444},
    {version3Format("rgba", k5551), kRowRGB5A1},
    {version3Format("rgb", k565), kRowRGB565},
    {version3Format("rgb", k888), kRowRGB888},
    {version3Format("a", k8), kRowA8},
    {version3Format("l", k8), kRowI8},
    {version3Format("la", k88), kRowAI88},
    {0, kRowPVRTC2RGB},
    {1, kRowPVRTC2RGBA},
    {2, kRowPVRTC4RGB},
    {3, kRowPVRTC4RGBA},
};
// Same rule as kVersion2PlainTypes. The PVRTC entries after these have the bare keys 0 to 3, with
// a zero high half, so they cannot equal a key built from letters.
constexpr size_t kVersion3PlainFormats = 9;

// Built from single bytes, so neither the host's byte order nor the alignment of p matters; the
// caller makes sure that four bytes are there.
uint32_t readLE32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint64_t readLE64(const unsigned char* p)
{
    return static_cast<uint64_t>(readLE32(p)) | (static_cast<uint64_t>(readLE32(p + 4)) << 32);
}

// The first row of the table whose key matches; only the first rows count without PVRTC.
template <typename Row, size_t N, typename Key, typename KeyOf>
const ccPVRTexturePixelFormatInfo* findFormat(const Row (&table)[N], size_t plainRows, Key key, KeyOf keyOf)
{
    // Without PVRTC the compressed rows are not searched, so such a file fails as an unknown
    // format before anything reaches GL.
    const size_t rows = CCConfiguration::sharedConfiguration()->supportsPVRTC() ? N : plainRows;
    for (size_t i = 0; i < rows; ++i) {
        if (keyOf(table[i]) == key) return &kFormats[table[i].row];
    }
    return nullptr;
}

bool containsText(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

}  // namespace

CCTexturePVR::~CCTexturePVR()
{
    // After setRetainName(true) the name belongs to whoever took it, and deleting it here would
    // pull the texture from under that owner.
    if (m_uName && !m_bRetainName) ccGLDeleteTexture(m_uName);
}

bool CCTexturePVR::initWithContentsOfFile(const char* path)
{
    std::string lower(path);
    // Lower-cased for the extension tests alone; the file is opened under the path as given. The
    // lambda takes unsigned char because std::tolower is undefined for most negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });

    // Inflated buffers come from malloc, plain files from new[].
    unsigned char* data = nullptr;
    long length = 0;
    const bool inflated = containsText(lower, ".ccz") || containsText(lower, ".gz");
    if (containsText(lower, ".ccz")) {
        length = ccInflateCCZFile(path, &data);
    } else if (containsText(lower, ".gz")) {
        length = ccInflateGZipFile(path, &data);
    } else {
        unsigned long size = 0;
        data = CCFileUtils::sharedFileUtils()->getFileData(path, "rb", &size);
        length = static_cast<long>(size);
    }
    auto freeData = [&]() {
        if (inflated) {
            std::free(data);
        } else {
            delete[] data;
        }
    };
    if (length <= 0 || !data) {
        if (length >= 0) freeData();
        return false;
    }

    m_uNumberOfMipmaps = 0;
    m_uName = 0;
    m_uWidth = 0;
    m_uHeight = 0;
    m_pPixelFormatInfo = nullptr;
    m_bHasAlpha = false;
    m_bHasPremultipliedAlpha = false;
    m_bForcePremultipliedAlpha = false;
    m_bRetainName = false;

    const auto size = static_cast<unsigned int>(length);
    // The version tags sit at different offsets, 44 and 0, so each parser checks its own. An
    // upload is attempted only when one of them has accepted the data.
    const bool ok = (unpackPVRv2Data(data, size) || unpackPVRv3Data(data, size)) && createGLTexture();
    // The level table points into the buffer; nothing reads it after the upload.
    freeData();
    // If the upload failed midway, m_uName stays set and the destructor deletes it.
    m_uNumberOfMipmaps = ok ? m_uNumberOfMipmaps : 0;
    for (ccPVRMipmap& level : m_asMipmaps) level = ccPVRMipmap{};
    return ok;
}

bool CCTexturePVR::cutLevels(const unsigned char* data, uint64_t offset, uint64_t end, unsigned int count)
{
    CCConfiguration* configuration = CCConfiguration::sharedConfiguration();
    const ccPVRTexturePixelFormatInfo& info = *m_pPixelFormatInfo;
    // Without a count the loop runs until the data is used up. With one it cuts exactly that many
    // levels, even when no bytes remain.
    const bool untilEnd = count == 0;
    unsigned int width = m_uWidth;
    unsigned int height = m_uHeight;
    m_uNumberOfMipmaps = 0;
    while (untilEnd ? offset < end : m_uNumberOfMipmaps < count) {
        if (m_uNumberOfMipmaps == kMaxMipmaps) return false;
        if (m_pPixelFormatInfo == &kFormats[kRowBGRA8888] && !configuration->supportsBGRA8888()) return false;

        // PVRTC is measured in blocks of 8 by 4 pixels at 2 bits or 4 by 4 at 4 bits, both 8
        // bytes: 32 * 2 / 8 and 16 * 4 / 8. Other formats count single pixels as blocks.
        uint64_t blockSize = 1;
        uint64_t widthBlocks = width;
        uint64_t heightBlocks = height;
        if (info.ccPixelFormat == kCCTexture2DPixelFormat_PVRTC2) {
            blockSize = 8 * 4;
            widthBlocks = width / 8;
            heightBlocks = height / 4;
        } else if (info.ccPixelFormat == kCCTexture2DPixelFormat_PVRTC4) {
            blockSize = 4 * 4;
            widthBlocks = width / 4;
            heightBlocks = height / 4;
        }
        // No level counts as less than 2 by 2 blocks: a 4 by 4 PVRTC2 level has 0 by 1 and is
        // taken as 2 * 2 * 8 = 32 bytes. A 1 by 1 RGBA8888 level counts as 16 bytes, which the
        // limit to remaining cuts to 4 when only 4 are left.
        widthBlocks = std::max<uint64_t>(widthBlocks, 2);
        heightBlocks = std::max<uint64_t>(heightBlocks, 2);
        const uint64_t remaining = end > offset ? end - offset : 0;
        const uint64_t size = std::min(widthBlocks * heightBlocks * (blockSize * info.bpp / 8), remaining);

        // glTexImage2D reads a whole level whatever the file holds; compressed uploads are
        // given the size and checked by GL.
        const uint64_t glReads = static_cast<uint64_t>(width) * height * info.bpp / 8;
        if (!info.compressed && size < glReads) return false;

        m_asMipmaps[m_uNumberOfMipmaps].address = data + offset;
        m_asMipmaps[m_uNumberOfMipmaps].len = static_cast<unsigned int>(size);
        ++m_uNumberOfMipmaps;
        offset += size;
        // Rounds down but stops at 1, so 8 by 2 goes to 4 by 1, 2 by 1 and 1 by 1. createGLTexture
        // repeats this halving and must stay in step with it.
        width = std::max(width / 2, 1u);
        height = std::max(height / 2, 1u);
    }
    return true;
}

bool CCTexturePVR::unpackPVRv2Data(const unsigned char* data, unsigned int length)
{
    m_uNumberOfMipmaps = 0;
    // The length test comes first and covers every fixed offset read from the header below.
    if (length < kHeaderLength || readLE32(data + 44) != kPVRv2Tag) return false;

    CCConfiguration* configuration = CCConfiguration::sharedConfiguration();
    const uint32_t height = readLE32(data + 4);
    const uint32_t width = readLE32(data + 8);
    const uint32_t type = readLE32(data + 16) & 0xFF;
    const uint32_t dataLength = readLE32(data + 20);
    const uint32_t alphaMask = readLE32(data + 40);

    if (!configuration->supportsNPOT() && (ccNextPOT(width) != width || ccNextPOT(height) != height))
        return false;

    const ccPVRTexturePixelFormatInfo* info = findFormat(kVersion2Types, kVersion2PlainTypes, type,
                                                         [](const Version2Type& row) { return row.type; });
    if (!info) return false;

    m_pPixelFormatInfo = info;
    m_uWidth = width;
    m_uHeight = height;
    // Taken from the file's alpha mask, not from the row: an RGBA4444 file with a zero mask
    // reports no alpha. Version 3 goes by the row.
    m_bHasAlpha = alphaMask != 0;
    m_eFormat = info->ccPixelFormat;

    // length is at least kHeaderLength here, so the subtraction cannot wrap; a 100-byte file may
    // claim up to 48 bytes.
    if (dataLength > length - kHeaderLength) return false;
    return cutLevels(data, kHeaderLength, static_cast<uint64_t>(kHeaderLength) + dataLength, 0);
}

bool CCTexturePVR::unpackPVRv3Data(const unsigned char* data, unsigned int length)
{
    m_uNumberOfMipmaps = 0;
    if (length < kHeaderLength || readLE32(data) != kPVRv3Version) return false;

    const ccPVRTexturePixelFormatInfo* info =
        findFormat(kVersion3Formats, kVersion3PlainFormats, readLE64(data + 8),
                   [](const Version3Format& row) { return row.format; });
    if (!info) return false;

    m_pPixelFormatInfo = info;
    m_bHasAlpha = info->alpha;
    m_eFormat = info->ccPixelFormat;
    m_uHeight = readLE32(data + 24);
    m_uWidth = readLE32(data + 28);

    const uint32_t levels = readLE32(data + 44);
    // Accepted with an empty table: createGLTexture then makes nothing and getName returns 0.
    if (levels == 0) return true;
    if (levels > kMaxMipmaps) return false;

    // 64-bit, so that a huge metadata length cannot wrap round to a small offset.
    const uint64_t dataOffset = static_cast<uint64_t>(kHeaderLength) + readLE32(data + 48);
    if (dataOffset > length) return false;
    return cutLevels(data, dataOffset, length, levels);
}

bool CCTexturePVR::createGLTexture()
{
    if (m_uNumberOfMipmaps == 0) return true;

    if (m_uName) {
        ccGLDeleteTexture(m_uName);
        m_uName = 0;
    }
    // Rows are packed without padding. With GL's default alignment of 4, an RGB888 row 3 pixels
    // wide would be read as 12 bytes instead of 9.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &m_uName);
    ccGLBindTexture2D(m_uName);
    // A mipmap filter on a texture larger than 1 by 1 with a single level would leave it
    // incomplete, and it would sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    m_uNumberOfMipmaps == 1 ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // OpenGL ES 2.0 itself requires clamping for sides that are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    const ccPVRTexturePixelFormatInfo& info = *m_pPixelFormatInfo;
    const bool pvrtcSupported = CCConfiguration::sharedConfiguration()->supportsPVRTC();
    unsigned int width = m_uWidth;
    unsigned int height = m_uHeight;
    for (unsigned int i = 0; i < m_uNumberOfMipmaps; ++i) {
        const ccPVRMipmap& level = m_asMipmaps[i];
        if (info.compressed) {
            if (!pvrtcSupported) return false;
            glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), info.internalFormat,
                                   static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0,
                                   static_cast<GLsizei>(level.len), level.address);
        } else {
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), static_cast<GLint>(info.internalFormat),
                         static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, info.format, info.type,
                         level.address);
        }
        if (glGetError() != GL_NO_ERROR) return false;
        width = std::max(width / 2, 1u);
        height = std::max(height / 2, 1u);
    }
    return true;
}
