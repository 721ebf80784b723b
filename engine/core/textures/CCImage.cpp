/*
 * Fills a CCImage from a file, encoded bytes, raw pixels or text. A file load first asks the
 * installed CCDecodedImageStore, and on a miss reads the bytes and hands them to
 * initWithImageData, which picks the decoder by format. Each init starts with reset, so a failure
 * leaves an empty image rather than the previous one, and each success ends in adopt, which makes
 * the image owner of a malloc'ed buffer.
 */
#include "core/textures/CCImage.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/CCFileUtils.h"
#include "core/textures/CCDecodedImageStore.h"
#include "platform/linux/CCFreeTypeFont.h"
#include "platform/linux/CCImageDecoder.h"

namespace {

// "fonts/Title.ttf" names the font "Title".
std::string fontNameOf(const char* path)
{
    std::string name(path);
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    const size_t slash = name.rfind('/');
    // A lone "/" is kept, since erasing up to its slash would leave nothing.
    if (slash != std::string::npos && name.size() > 1) name.erase(0, slash + 1);
    // Only the last extension goes, so "Title.bold.ttf" gives "Title.bold"; a name that begins
    // with its only dot stays whole.
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

// Atomic because image loads read it from the prefetcher's worker as well as the main thread. That
// protects the pointer only, not the lifetime of the store behind it.
std::atomic<CCDecodedImageStore*> s_decodedImageStore{nullptr};

}  // namespace

void CCDecodedImageStore::install(CCDecodedImageStore* store)
{
    s_decodedImageStore.store(store);
}

CCDecodedImageStore* CCDecodedImageStore::installed()
{
    return s_decodedImageStore.load();
}

CCImage::~CCImage()
{
    std::free(m_pData);
}

void CCImage::reset()
{
    std::free(m_pData);
    m_pData = nullptr;
    m_nWidth = 0;
    m_nHeight = 0;
    m_nBitsPerComponent = 0;
    m_bHasAlpha = false;
    m_bPreMulti = false;
}

// Overwrites m_pData without freeing it, so callers must have run reset first. The sides are
// narrowed to 16 bits here.
void CCImage::adopt(unsigned char* data, unsigned int width, unsigned int height, bool premultiplied)
{
    m_pData = data;
    m_nWidth = static_cast<unsigned short>(width);
    m_nHeight = static_cast<unsigned short>(height);
    m_nBitsPerComponent = 8;
    m_bHasAlpha = true;
    m_bPreMulti = premultiplied;
}

bool CCImage::initWithImageFile(const char* path, EImageFormat format)
{
    reset();
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const std::string fullPath = files->fullPathForFilename(path);
    CCDecodedImageStore* store = CCDecodedImageStore::installed();
    CCDecodedImageStore::Image kept;
    // The buffer found belongs to this image from here on and is released by free in reset or the
    // destructor.
    if (store && store->find(fullPath, format, &kept)) {
        adopt(kept.data, kept.width, kept.height, kept.premultiplied);
        return true;
    }
    unsigned long size = 0;
    unsigned char* bytes = files->getFileData(fullPath.c_str(), "rb", &size);
    bool ok = false;
    // The zero width and height matter to raw data alone: a file loaded as kFmtRawData is turned
    // down by initWithRawData, because its size is unknown.
    if (bytes && size > 0) ok = initWithImageData(bytes, static_cast<long>(size), format, 0, 0, 8);
    delete[] bytes;
    if (ok && store) {
        CCDecodedImageStore::Image decoded;
        // Lends the buffer for the length of the call; this image still owns it.
        decoded.data = m_pData;
        decoded.width = m_nWidth;
        decoded.height = m_nHeight;
        decoded.premultiplied = m_bPreMulti;
        store->keep(fullPath, format, decoded);
    }
    return ok;
}

bool CCImage::initWithImageData(const void* data, long dataLength, EImageFormat format, int width, int height,
                                int bitsPerComponent)
{
    reset();
    if (!data || dataLength <= 0) return false;
    if (format == kFmtWebp) return initWithWebpData(data, dataLength);
    if (format == kFmtRawData) return initWithRawData(data, dataLength, width, height, bitsPerComponent);

    CCImageDecoder::Pixels pixels;
    if (!CCImageDecoder::decode(static_cast<const unsigned char*>(data), static_cast<size_t>(dataLength),
                                &pixels)) {
        return false;
    }
    // Images with alpha come out premultiplied; opaque ones are not marked so.
    adopt(pixels.data, pixels.width, pixels.height, pixels.hasAlpha);
    return true;
}

bool CCImage::initWithRawData(const void* data, long /*dataLength*/, int width, int height, int bitsPerComponent)
{
    reset();
    if (width == 0 || height == 0) return false;
    // Widened before multiplying: 40000 x 40000 x 4 is 6.4 billion bytes, more than an int holds.
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    auto* copy = static_cast<unsigned char*>(std::malloc(bytes));
    std::memcpy(copy, data, bytes);
    adopt(copy, static_cast<unsigned int>(width), static_cast<unsigned int>(height), false);
    // Replaces the 8 that adopt has just set; the copy itself took 4 bytes per pixel whatever this
    // value says.
    m_nBitsPerComponent = bitsPerComponent;
    return true;
}

bool CCImage::initWithWebpData(const void* data, long dataLength)
{
    reset();
    CCImageDecoder::Pixels pixels;
    if (!CCImageDecoder::decodeWebp(static_cast<const unsigned char*>(data), static_cast<size_t>(dataLength),
                                    &pixels)) {
        return false;
    }
    adopt(pixels.data, pixels.width, pixels.height, false);
    return true;
}

bool CCImage::initWithString(const char* text, int width, int height, ETextAlign alignMask,
                             const char* fontName, int fontSize, float fillR, float fillG, float fillB,
                             bool shadow, float shadowOffsetX, float shadowOffsetY, float /*shadowOpacity*/,
                             float shadowBlur, bool stroke, float strokeR, float strokeG, float strokeB,
                             float strokeSize)
{
    reset();
    if (!text) return false;

    // A font name that cannot be loaded is not an error by itself: the system font of the same
    // size stands in, and only when that is missing too does the call fail.
    std::unique_ptr<CCFreeTypeFont> font =
        CCFreeTypeFont::fontWithName(fontNameOf(fontName).c_str(), fontSize);
    if (!font) font = CCFreeTypeFont::systemFontOfSize(fontSize);
    if (!font) return false;

    const CCSize box(static_cast<float>(width), static_cast<float>(height));
    const CCSize textSize = calculateStringSize(text, font.get(), box);

    // kAlignRight, 0x32, splits into vertical 3 (centre) and horizontal 2 (right).
    const int vertical = (alignMask >> 4) & 0x0F;
    const int horizontal = alignMask & 0x0F;
    int startH = 0;
    // In a box 100 high, text 40 high starts at 30 when centred and at 60 when at the bottom. Text
    // taller than the box, or a box height of 0, starts at 0.
    if (box.height > textSize.height) {
        if (vertical == 3) startH = static_cast<int>((box.height - textSize.height) / 2);
        if (vertical == 2) startH = static_cast<int>(box.height - textSize.height);
    }

    // The box counts only where it is larger than the text, so measured text that exceeds it
    // widens the bitmap instead of being cut to the box.
    float bitmapWidth = (box.width > 0 && box.width > textSize.width) ? box.width : textSize.width;
    float bitmapHeight = (box.height > 0 && box.height > textSize.height) ? box.height : textSize.height;

    float paddingX = stroke ? std::ceil(strokeSize) : 0.0f;
    float paddingY = paddingX;
    if (shadow) {
        // Stroke and shadow share the padding: the larger wins, they are not added. A stroke of
        // 1.5 needs 2 pixels and a shadow offset of -5.7 needs 5, so paddingX is 5.
        paddingX = std::max(paddingX, static_cast<float>(static_cast<int>(std::fabs(shadowOffsetX))));
        paddingY = std::max(paddingY, static_cast<float>(static_cast<int>(std::fabs(shadowOffsetY))));
    }
    bitmapWidth += paddingX;
    bitmapHeight += paddingY;

    // The size must fit the image's fields before the bitmap is allocated.
    if (!(bitmapWidth >= 1.0f && bitmapHeight >= 1.0f && bitmapWidth <= kMaxImageSide &&
          bitmapHeight <= kMaxImageSide)) {
        // The condition is a negated "fits", so a NaN size, which fails every comparison, is
        // refused here as well.
        return false;
    }
    const int pixelsWide = static_cast<int>(bitmapWidth);
    const int pixelsHigh = static_cast<int>(bitmapHeight);
    // Not cleared: drawInRect writes every texel.
    auto* pixels = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(pixelsWide) * pixelsHigh * 4));

    CCTextPaint paint;
    paint.fill[0] = fillR;
    paint.fill[1] = fillG;
    paint.fill[2] = fillB;
    paint.stroke = stroke;
    paint.strokeColor[0] = strokeR;
    paint.strokeColor[1] = strokeG;
    paint.strokeColor[2] = strokeB;
    paint.strokeSize = strokeSize;
    paint.shadow = shadow;
    paint.shadowOffset = CCSize(shadowOffsetX, shadowOffsetY);
    paint.shadowBlur = shadowBlur;

    // The text box in a coordinate system that runs down from paddingY below the top edge: a
    // shadow cast upwards lands in the padding above the text, one cast downwards below it.
    const float boxX = shadowOffsetX < 0 ? paddingX : 0.0f;
    // Adding paddingY back below gives the top of the text box. With startH 10 and padding 4, an
    // offset of 4 puts it at 14 and an offset of -4 at 10.
    const float boxY = shadowOffsetY > 0 ? static_cast<float>(startH) : static_cast<float>(startH) - paddingY;
    const CCRect rect(boxX, paddingY + boxY, bitmapWidth - paddingX, bitmapHeight - paddingY);
    // Turns the mask's codes into the order drawInRect is given: left 0, centre 1, right 2.
    // Unknown codes count as left.
    const int alignment = horizontal == 2 ? 2 : (horizontal == 3 ? 1 : 0);
    font->drawInRect(text, rect, alignment, paint, pixels, pixelsWide, pixelsHigh);

    adopt(pixels, static_cast<unsigned int>(pixelsWide), static_cast<unsigned int>(pixelsHigh), true);
    return true;
}
