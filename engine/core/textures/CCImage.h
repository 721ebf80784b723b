#pragma once

#include "core/CCObject.h"

// An uncompressed bitmap decoded from image bytes, copied from raw pixels or rendered from text,
// ready to be uploaded as a texture. Every path gives 4 bytes per pixel (R, G, B, A), rows from
// the top down, no padding, 8 bits per component, and reports has-alpha true.
class CCImage : public CCObject
{
public:
    // Codes callers pass; JPEG, PNG, TIFF and unknown all go to the decoder, which tells the
    // real format from the bytes.
    enum EImageFormat : int
    {
        kFmtJpg = 0,
        kFmtPng = 1,
        kFmtTiff = 2,
        kFmtWebp = 3,
        kFmtRawData = 4,
        kFmtUnKnown = 5,
    };

    // High four bits vertical (1 top, 2 bottom, 3 centre), low four bits horizontal (1 left,
    // 2 right, 3 centre).
    enum ETextAlign : int
    {
        kAlignCenter = 0x33,
        kAlignTop = 0x13,
        kAlignTopRight = 0x12,
        kAlignRight = 0x32,
        kAlignBottomRight = 0x22,
        kAlignBottom = 0x23,
        kAlignBottomLeft = 0x21,
        kAlignLeft = 0x31,
        kAlignTopLeft = 0x11,
    };

    // Widths and heights are kept in 16 bits.
    static constexpr int kMaxImageSide = 65535;

    CCImage() = default;
    ~CCImage() override;

    // Reads the whole file found through the search paths and decodes it.
    bool initWithImageFile(const char* path, EImageFormat format);
    // Width, height and bits per component are used by raw data only.
    bool initWithImageData(const void* data, long dataLength, EImageFormat format, int width, int height,
                           int bitsPerComponent);
    // Copies width x height RGBA pixels, which data must hold; false for a width or height of 0.
    bool initWithRawData(const void* data, long dataLength, int width, int height, int bitsPerComponent);
    // Straight (not premultiplied) alpha.
    bool initWithWebpData(const void* data, long dataLength);
    // Renders text into a premultiplied bitmap. Colours are 0 to 1; width and height bound the
    // text box in pixels, 0 meaning unbounded. The shadow opacity is not used: the shadow is
    // black at a third of full alpha.
    bool initWithString(const char* text, int width, int height, ETextAlign alignMask, const char* fontName,
                        int fontSize, float fillR, float fillG, float fillB, bool shadow, float shadowOffsetX,
                        float shadowOffsetY, float shadowOpacity, float shadowBlur, bool stroke,
                        float strokeR, float strokeG, float strokeB, float strokeSize);

    virtual unsigned short getWidth() { return m_nWidth; }
    virtual unsigned short getHeight() { return m_nHeight; }
    virtual int getBitsPerComponent() { return m_nBitsPerComponent; }

    // Null until an init succeeded.
    unsigned char* getData() { return m_pData; }
    bool hasAlpha() const { return m_bHasAlpha; }
    bool isPremultipliedAlpha() const { return m_bPreMulti; }

private:
    void reset();
    // Takes a malloc'ed buffer.
    void adopt(unsigned char* data, unsigned int width, unsigned int height, bool premultiplied);

    unsigned short m_nWidth = 0;
    unsigned short m_nHeight = 0;
    int m_nBitsPerComponent = 0;
    unsigned char* m_pData = nullptr;
    bool m_bHasAlpha = false;
    bool m_bPreMulti = false;
};
