#pragma once

#include <cstdint>

#include "core/CCObject.h"
#include "core/textures/CCTexture2D.h"
#include "platform/CCGL.h"

// How one PVR pixel format is uploaded.
struct ccPVRTexturePixelFormatInfo
{
    GLenum internalFormat;
    GLenum format;
    GLenum type;
    uint32_t bpp;
    bool compressed;
    bool alpha;
    CCTexture2DPixelFormat ccPixelFormat;
};

// One mipmap level inside the file buffer.
struct ccPVRMipmap
{
    const unsigned char* address;
    unsigned int len;
};

// Loads a PVR texture file, version 2 or 3, plain or wrapped in CCZ or gzip, and uploads every
// mipmap level into a GL texture that CCTexture2D::initWithPVRFile then takes over. Every length
// in the file is checked against the bytes present: GL never reads past the data.
class CCTexturePVR : public CCObject
{
public:
    static constexpr unsigned int kMaxMipmaps = 16;

    CCTexturePVR() = default;
    // Deletes the GL texture unless the name was handed on (setRetainName).
    ~CCTexturePVR() override;

    // The loader never releases itself, failed or not: its one owner releases it once.
    bool initWithContentsOfFile(const char* path);
    bool unpackPVRv2Data(const unsigned char* data, unsigned int length);
    bool unpackPVRv3Data(const unsigned char* data, unsigned int length);
    // With no levels, succeeds without a GL texture.
    bool createGLTexture();

    GLuint getName() const { return m_uName; }
    unsigned int getWidth() const { return m_uWidth; }
    unsigned int getHeight() const { return m_uHeight; }
    bool hasAlpha() const { return m_bHasAlpha; }
    bool hasPremultipliedAlpha() const { return m_bHasPremultipliedAlpha; }
    bool isForcedPremultipliedAlpha() const { return m_bForcePremultipliedAlpha; }
    unsigned int getNumberOfMipmaps() const { return m_uNumberOfMipmaps; }
    CCTexture2DPixelFormat getFormat() const { return m_eFormat; }
    bool isRetainName() const { return m_bRetainName; }
    void setRetainName(bool retainName) { m_bRetainName = retainName; }
    // The level table filled by the unpack operations; it points into their data and is
    // emptied when initWithContentsOfFile frees the file buffer.
    const ccPVRMipmap& getMipmap(unsigned int level) const { return m_asMipmaps[level]; }

private:
    // Cuts the level data that starts at offset into levels of halving size, as many as the
    // header's count (version 3) or as the data holds (version 2, count 0).
    bool cutLevels(const unsigned char* data, uint64_t offset, uint64_t end, unsigned int count);

    ccPVRMipmap m_asMipmaps[kMaxMipmaps] = {};
    unsigned int m_uNumberOfMipmaps = 0;
    unsigned int m_uWidth = 0;
    unsigned int m_uHeight = 0;
    GLuint m_uName = 0;
    bool m_bHasAlpha = false;
    bool m_bHasPremultipliedAlpha = false;
    bool m_bForcePremultipliedAlpha = false;
    bool m_bRetainName = false;
    CCTexture2DPixelFormat m_eFormat = kCCTexture2DPixelFormat_RGBA8888;
    const ccPVRTexturePixelFormatInfo* m_pPixelFormatInfo = nullptr;
};
