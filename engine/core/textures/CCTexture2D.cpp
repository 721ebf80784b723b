/*
 * Creates GL textures from pixels, images, rendered text and PVR or ETC files, and keeps what
 * drawing needs to know about them. Text is rendered to a CCImage and follows the image path:
 * check the size, convert the pixels to the chosen format, upload through initWithData, then
 * record alpha, opacity and the clear middle. Compressed files bypass that path, their loaders
 * supplying a finished GL name that takeOverName records. Binding and deleting go through the GL
 * state cache to keep its record true, so this code must run where the GL context is current.
 */
#include "core/textures/CCTexture2D.h"

#include <cstdlib>
#include <cstring>

#include "core/CCConfiguration.h"
#include "core/CCDirector.h"
#include "core/shaders/CCGLProgram.h"
#include "core/shaders/CCShaderCache.h"
#include "core/shaders/ccGLStateCache.h"
#include "core/shaders/ccShaders.h"
#include "core/textures/CCImage.h"
#include "core/textures/CCTextureETC.h"
#include "core/textures/CCTexturePVR.h"

namespace {

// Shared by all textures and read at the time of each image load; changing it does not convert
// textures already made.
CCTexture2DPixelFormat g_defaultAlphaPixelFormat = kCCTexture2DPixelFormat_Default;
// Read by takeOverName, so it governs textures from ETC files as well as PVR ones.
bool g_PVRHaveAlphaPremultiplied = false;

struct GLUpload
{
    GLenum format;
    GLenum type;
};

// Formats 0 to 7 in enumeration order.
constexpr GLUpload kUploads[] = {
    {GL_RGBA, GL_UNSIGNED_BYTE},          {GL_RGB, GL_UNSIGNED_BYTE},
    {GL_RGB, GL_UNSIGNED_SHORT_5_6_5},    {GL_ALPHA, GL_UNSIGNED_BYTE},
    {GL_LUMINANCE, GL_UNSIGNED_BYTE},     {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE},
    {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4}, {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
};

// GL pads each source row to this alignment, while the rows here are tightly packed. An RGB888 row
// 5 pixels wide has 15 bytes: at GL's default of 4 it would be read as 16 and the image would
// shear, so the answer is 1. A row of 12 bytes gives 4.
GLint unpackAlignmentForRow(long rowBytes)
{
    if (rowBytes % 8 == 0) return 8;
    if (rowBytes % 4 == 0) return 4;
    if (rowBytes % 2 == 0) return 2;
    return 1;
}

// Builds a new buffer of one value per pixel from 3- or 4-byte source pixels.
template <typename Out, typename Convert>
Out* convertPixels(const unsigned char* in, size_t pixelCount, size_t inBytesPerPixel,
                   size_t outValuesPerPixel, Convert convert)
{
    // The caller releases this with free. For packed formats one value is a whole 16-bit pixel;
    // for RGB888 a pixel takes three 8-bit values.
    auto* out = static_cast<Out*>(std::malloc(pixelCount * outValuesPerPixel * sizeof(Out)));
    for (size_t i = 0; i < pixelCount; ++i) convert(in + i * inBytesPerPixel, out + i * outValuesPerPixel);
    return out;
}

}  // namespace

CCTexture2D::~CCTexture2D()
{
    if (m_pShaderProgram) m_pShaderProgram->release();
    if (m_uName) ccGLDeleteTexture(m_uName);
}

int CCTexture2D::bitsPerPixelForFormat(CCTexture2DPixelFormat format)
{
    switch (format) {
        case kCCTexture2DPixelFormat_RGBA8888:
            return 32;
        case kCCTexture2DPixelFormat_RGB888:
            return 24;
        case kCCTexture2DPixelFormat_RGB565:
        case kCCTexture2DPixelFormat_AI88:
        case kCCTexture2DPixelFormat_RGBA4444:
        case kCCTexture2DPixelFormat_RGB5A1:
            return 16;
        case kCCTexture2DPixelFormat_A8:
        case kCCTexture2DPixelFormat_I8:
            return 8;
        case kCCTexture2DPixelFormat_PVRTC4:
            return 4;
        case kCCTexture2DPixelFormat_PVRTC2:
            return 2;
    }
    // Reached only by a value outside the enumeration.
    return -1;
}

void CCTexture2D::setDefaultAlphaPixelFormat(CCTexture2DPixelFormat format)
{
    g_defaultAlphaPixelFormat = format;
}

CCTexture2DPixelFormat CCTexture2D::defaultAlphaPixelFormat()
{
    return g_defaultAlphaPixelFormat;
}

void CCTexture2D::PVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied)
{
    g_PVRHaveAlphaPremultiplied = haveAlphaPremultiplied;
}

bool CCTexture2D::initWithData(const void* data, CCTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                               unsigned int pixelsHigh, const CCSize& contentSize)
{
    // Three RGB565 pixels take 3 * 16 / 8 = 6 bytes, which gives an alignment of 2.
    const long rowBytes = static_cast<long>(pixelsWide) * bitsPerPixelForFormat(pixelFormat) / 8;
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignmentForRow(rowBytes));

    // kUploads has entries for just this range, so the test also guards the indexing below. For
    // other formats a texture name is made and configured, but no texels are sent.
    const bool uploadable =
        pixelFormat >= kCCTexture2DPixelFormat_RGBA8888 && pixelFormat <= kCCTexture2DPixelFormat_RGB5A1;
    // A texture initialised again at the same size and format (a label whose text changed) keeps
    // its GL storage: the driver neither allocates nor clears new texels, only overwrites them.
    const bool keepStorage = m_uName != 0 && uploadable && data != nullptr && !m_bHasMipmaps &&
                             m_uPixelsWide == pixelsWide && m_uPixelsHigh == pixelsHigh &&
                             m_ePixelFormat == pixelFormat;
    // Reuse is ruled out for null data, which has nothing to overwrite the old texels with, and
    // for a texture with mipmaps, since only level 0 would be replaced.
    if (!keepStorage) {
        if (m_uName) ccGLDeleteTexture(m_uName);
        m_uName = 0;
        glGenTextures(1, &m_uName);
    }
    ccGLBindTexture2D(m_uName);
    // These calls act on the bound texture, hence the bind first. They also run when the storage
    // is kept, so a texture switched to nearest filtering goes back to linear and needs
    // setAliasTexParameters again.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    if (uploadable) {
        const GLUpload& upload = kUploads[pixelFormat];
        if (keepStorage) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(pixelsWide),
                            static_cast<GLsizei>(pixelsHigh), upload.format, upload.type, data);
        } else {
            // The internal format repeats the source format because OpenGL ES 2 requires the two
            // to match. Null data is allowed here and leaves the texels undefined.
            glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(upload.format), static_cast<GLsizei>(pixelsWide),
                         static_cast<GLsizei>(pixelsHigh), 0, upload.format, upload.type, data);
        }
    }

    m_tContentSize = contentSize;
    m_uPixelsWide = pixelsWide;
    m_uPixelsHigh = pixelsHigh;
    m_ePixelFormat = pixelFormat;
    // The share of the texture that holds content: 100 pixels of content in a texture 128 wide
    // give 0.78125.
    m_fMaxS = contentSize.width / static_cast<float>(pixelsWide);
    m_fMaxT = contentSize.height / static_cast<float>(pixelsHigh);
    // Back to cautious defaults, since nothing here inspects the pixels. A caller that knows
    // better must set these after this call, not before.
    m_bHasPremultipliedAlpha = false;
    m_bOpaque = false;
    m_clearRect = CCRect();
    m_bHasMipmaps = false;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture));
    return true;
}

namespace {

bool everyTexelOpaque(const unsigned char* rgba, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (rgba[i * 4 + 3] != 255) return false;
    }
    return true;
}

// The index counts texels, not bytes. Colour must be zero too: under premultiplied blending a
// texel with alpha 0 but some colour still adds light.
bool clearTexel(const unsigned char* rgba, size_t index)
{
    return (rgba[index * 4] | rgba[index * 4 + 1] | rgba[index * 4 + 2] | rgba[index * 4 + 3]) == 0;
}

// The clear run of the middle row through the middle texel, grown up and down while whole rows of
// it stay clear; then one texel in from every side, where filtering would reach a shown texel.
CCRect clearMiddle(const unsigned char* rgba, unsigned int width, unsigned int height)
{
    // Below three texels a side, nothing would remain after taking one off each edge.
    if (width < 3 || height < 3) return CCRect();
    const size_t w = width;
    const size_t middleX = w / 2;
    const size_t middleY = height / 2;
    // The search only grows from the centre, so an image whose middle texel shows yields an empty
    // rectangle even if it is clear elsewhere.
    if (!clearTexel(rgba, middleY * w + middleX)) return CCRect();
    size_t left = middleX;
    size_t right = middleX + 1;
    while (left > 0 && clearTexel(rgba, middleY * w + left - 1)) --left;
    while (right < w && clearTexel(rgba, middleY * w + right)) ++right;
    // Tests the span found in the middle row, so left and right must be final before the first
    // call. A row with one shown texel inside the span ends the growth; the span is never narrowed
    // to gain height.
    auto rowClear = [&](size_t y) {
        for (size_t x = left; x < right; ++x) {
            if (!clearTexel(rgba, y * w + x)) return false;
        }
        return true;
    };
    size_t top = middleY;
    size_t bottom = middleY + 1;
    while (top > 0 && rowClear(top - 1)) --top;
    while (bottom < height && rowClear(bottom)) ++bottom;
    if (right - left <= 2 || bottom - top <= 2) return CCRect();
    // Right and bottom are exclusive: a run from 10 to 20 covers texels 10 to 19 and becomes x 11,
    // width 8.
    return CCRect(static_cast<float>(left + 1), static_cast<float>(top + 1),
                  static_cast<float>(right - left - 2), static_cast<float>(bottom - top - 2));
}

}  // namespace

bool CCTexture2D::initWithImage(CCImage* image)
{
    if (!image) return false;
    const unsigned int width = image->getWidth();
    const unsigned int height = image->getHeight();
    // An image too large for the GPU is refused before any state changes, so the texture keeps its
    // previous content.
    const int maxTextureSize = CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    if (width > static_cast<unsigned int>(maxTextureSize) ||
        height > static_cast<unsigned int>(maxTextureSize)) {
        return false;
    }
    return initPremultipliedATextureWithImage(image, width, height);
}

bool CCTexture2D::initPremultipliedATextureWithImage(CCImage* image, unsigned int pixelsWide,
                                                     unsigned int pixelsHigh)
{
    const unsigned char* pixels = image->getData();
    const bool hasAlpha = image->hasAlpha();
    const size_t inBytes = hasAlpha ? 4 : 3;
    // Widened before multiplying so that the product is computed in size_t.
    const size_t count = static_cast<size_t>(pixelsWide) * pixelsHigh;

    CCTexture2DPixelFormat format;
    // Images without alpha can only become RGB888 or RGB565. The conversions to formats with alpha
    // below may therefore assume 4-byte source pixels, while RGB565, reachable from both kinds,
    // steps by inBytes.
    if (hasAlpha) {
        format = g_defaultAlphaPixelFormat;
    } else {
        format = image->getBitsPerComponent() >= 8 ? kCCTexture2DPixelFormat_RGB888
                                                   : kCCTexture2DPixelFormat_RGB565;
    }

    // 16-bit values in the processor's byte order, as GL reads the packed types.
    void* converted = nullptr;
    switch (format) {
        // Keeps the top 5, 6 and 5 bits: (255, 128, 0) becomes 31, 32, 0, packed as 0xFC00.
        case kCCTexture2DPixelFormat_RGB565:
            converted =
                convertPixels<uint16_t>(pixels, count, inBytes, 1, [](const unsigned char* p, uint16_t* o) {
                    *o = static_cast<uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3));
                });
            break;
        case kCCTexture2DPixelFormat_A8:
            converted = convertPixels<uint8_t>(pixels, count, 4, 1,
                                               [](const unsigned char* p, uint8_t* o) { *o = p[3]; });
            break;
        // Keeps the top four bits of each channel: (255, 128, 0, 255) becomes 0xF80F.
        case kCCTexture2DPixelFormat_RGBA4444:
            converted = convertPixels<uint16_t>(pixels, count, 4, 1, [](const unsigned char* p, uint16_t* o) {
                *o = static_cast<uint16_t>(((p[0] >> 4) << 12) | ((p[1] >> 4) << 8) | ((p[2] >> 4) << 4) |
                                           (p[3] >> 4));
            });
            break;
        // Alpha shrinks to its top bit: 128 and above become opaque, 127 and below transparent.
        case kCCTexture2DPixelFormat_RGB5A1:
            converted = convertPixels<uint16_t>(pixels, count, 4, 1, [](const unsigned char* p, uint16_t* o) {
                *o = static_cast<uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 3) << 6) | ((p[2] >> 3) << 1) |
                                           (p[3] >> 7));
            });
            break;
        case kCCTexture2DPixelFormat_RGB888:
            // From 3-byte pixels it uploads them as they are.
            if (!hasAlpha) break;
            converted = convertPixels<uint8_t>(pixels, count, 4, 3, [](const unsigned char* p, uint8_t* o) {
                o[0] = p[0];
                o[1] = p[1];
                o[2] = p[2];
            });
            break;
        default:
            break;
    }

    // Resets the premultiplied, opaque and clear-rectangle fields, so they are filled in
    // afterwards.
    initWithData(converted ? converted : pixels, format, pixelsWide, pixelsHigh,
                 CCSize(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight())));
    // GL has copied the texels by the time the upload call returns. Freeing null does nothing.
    std::free(converted);
    m_bHasPremultipliedAlpha = image->isPremultipliedAlpha();
    // Every format keeps an alpha of 255 as 1.
    m_bOpaque = !hasAlpha || everyTexelOpaque(pixels, count);
    // Scans the original RGBA pixels rather than the converted ones, whose layout depends on the
    // format. An opaque image cannot have a clear texel, so it skips the scan.
    if (hasAlpha && !m_bOpaque) m_clearRect = clearMiddle(pixels, pixelsWide, pixelsHigh);
    return true;
}

bool CCTexture2D::initWithString(const char* text, const ccFontDefinition& definition)
{
    int vertical;
    // Translates top, centre and bottom (0, 1, 2) into CCImage's codes 1, 3, 2. Centred both ways
    // gives (3 << 4) | 3 = 0x33. An unknown vertical value fails before an image is created,
    // whereas an unknown horizontal one falls through to right.
    switch (definition.m_vertAlignment) {
        case 0:
            vertical = 1;
            break;
        case 1:
            vertical = 3;
            break;
        case 2:
            vertical = 2;
            break;
        default:
            return false;
    }
    const int horizontal = definition.m_alignment == 0 ? 1 : (definition.m_alignment == 1 ? 3 : 2);
    const auto alignment = static_cast<CCImage::ETextAlign>((vertical << 4) | horizontal);

    const ccColor3B& fill = definition.m_fontFillColor;
    const ccFontShadow& shadow = definition.m_shadow;
    const ccFontStroke& stroke = definition.m_stroke;
    const bool hasShadow = shadow.m_shadowEnabled;
    const bool hasStroke = stroke.m_strokeEnabled;

    CCImage* image = new CCImage();
    bool ok = image->initWithString(
        text, static_cast<int>(definition.m_dimensions.width),
        static_cast<int>(definition.m_dimensions.height), alignment, definition.m_fontName.c_str(),
        definition.m_fontSize, fill.r / 255.0f, fill.g / 255.0f, fill.b / 255.0f, hasShadow,
        hasShadow ? shadow.m_shadowOffset.width : 0.0f, hasShadow ? shadow.m_shadowOffset.height : 0.0f,
        hasShadow ? shadow.m_shadowOpacity : 0.0f, hasShadow ? shadow.m_shadowBlur : 0.0f, hasStroke,
        hasStroke ? stroke.m_strokeColor.r / 255.0f : 0.0f,
        hasStroke ? stroke.m_strokeColor.g / 255.0f : 0.0f,
        hasStroke ? stroke.m_strokeColor.b / 255.0f : 0.0f, hasStroke ? stroke.m_strokeSize : 0.0f);
    if (ok) ok = initWithImage(image);
    // Balances the new above on success and failure alike; the pixels are already in GL by then.
    image->release();
    return ok;
}

bool CCTexture2D::initWithPVRFile(const char* file)
{
    auto* pvr = new CCTexturePVR();
    const bool ok = pvr->initWithContentsOfFile(file);
    if (ok) {
        // Comes before the release below, because the GL name now belongs to this texture, whose
        // destructor deletes it.
        pvr->setRetainName(true);
        takeOverName(pvr->getName(), pvr->getWidth(), pvr->getHeight());
        m_ePixelFormat = pvr->getFormat();
        // A single level is only the base image; treating it as a mipmap chain would select a
        // mipmap filter in setAliasTexParameters.
        m_bHasMipmaps = pvr->getNumberOfMipmaps() > 1;
    }
    // The loader is released once here, whatever the outcome; it never releases itself.
    pvr->release();
    return ok;
}

bool CCTexture2D::initWithETCFile(const char* file)
{
    auto* etc = new CCTextureETC();
    const bool ok = etc->initWithFile(file);
    if (ok) {
        takeOverName(etc->getName(), etc->getWidth(), etc->getHeight());
        m_bHasMipmaps = false;
    }
    etc->release();
    return ok;
}

// Records a texture that is already uploaded: nothing is sent to GL, and the whole surface counts
// as content, so both maxima are 1. The pixels are never seen here, so premultiplication comes
// from the global setting and no clear rectangle is offered.
void CCTexture2D::takeOverName(GLuint name, unsigned int pixelsWide, unsigned int pixelsHigh)
{
    m_uName = name;
    m_fMaxS = 1.0f;
    m_fMaxT = 1.0f;
    m_uPixelsWide = pixelsWide;
    m_uPixelsHigh = pixelsHigh;
    m_tContentSize = CCSize(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
    m_bHasPremultipliedAlpha = g_PVRHaveAlphaPremultiplied;
    m_clearRect = CCRect();
}

void CCTexture2D::setAliasTexParameters()
{
    ccGLBindTexture2D(m_uName);
    // The minifying filter has to agree with the levels present: a mipmap filter on a texture with
    // only its base level would leave it incomplete, and it would sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    m_bHasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

CCSize CCTexture2D::getContentSize()
{
    // Converts stored pixels to points: 256 pixels at a scale of 2 are reported as 128.
    const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    return CCSize(m_tContentSize.width / scale, m_tContentSize.height / scale);
}

void CCTexture2D::setShaderProgram(CCGLProgram* program)
{
    // Retain comes before release so that setting the program already held, when this is its last
    // reference, does not destroy it in between. Null simply lets go of the current one.
    if (program) program->retain();
    if (m_pShaderProgram) m_pShaderProgram->release();
    m_pShaderProgram = program;
}
