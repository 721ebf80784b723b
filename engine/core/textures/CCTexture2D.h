#pragma once

#include <string>

#include "core/CCObject.h"
#include "core/math/CCGeometry.h"
#include "core/math/ccTypes.h"
#include "platform/CCGL.h"

class CCGLProgram;
class CCImage;

enum CCTexture2DPixelFormat : int
{
    kCCTexture2DPixelFormat_RGBA8888 = 0,
    kCCTexture2DPixelFormat_RGB888 = 1,
    kCCTexture2DPixelFormat_RGB565 = 2,
    kCCTexture2DPixelFormat_A8 = 3,
    kCCTexture2DPixelFormat_I8 = 4,
    kCCTexture2DPixelFormat_AI88 = 5,
    kCCTexture2DPixelFormat_RGBA4444 = 6,
    kCCTexture2DPixelFormat_RGB5A1 = 7,
    // Compressed: only the PVR loader uploads them.
    kCCTexture2DPixelFormat_PVRTC4 = 8,
    kCCTexture2DPixelFormat_PVRTC2 = 9,

    kCCTexture2DPixelFormat_Default = kCCTexture2DPixelFormat_RGBA8888,
};

struct ccFontShadow
{
    bool m_shadowEnabled = false;
    CCSize m_shadowOffset;
    float m_shadowBlur = 0.0f;
    float m_shadowOpacity = 0.0f;
};

struct ccFontStroke
{
    bool m_strokeEnabled = false;
    ccColor3B m_strokeColor = {0, 0, 0};
    float m_strokeSize = 0.0f;
};

// What text is rendered into a texture with.
struct ccFontDefinition
{
    ccFontDefinition() = default;

    std::string m_fontName;
    // Pixels.
    int m_fontSize = 0;
    // 0 left, 1 centre, 2 right.
    int m_alignment = 1;
    // 0 top, 1 centre, 2 bottom.
    int m_vertAlignment = 0;
    // 0 x 0 makes the image fit the text.
    CCSize m_dimensions;
    ccColor3B m_fontFillColor = {255, 255, 255};
    ccFontShadow m_shadow;
    ccFontStroke m_stroke;
};

// One GL 2D texture and what the engine needs to know about it: pixel format, size in pixels,
// the part that holds the image (max S and T), content size and whether its colours are
// premultiplied by alpha. Main thread only.
class CCTexture2D : public CCObject
{
public:
    CCTexture2D() = default;
    ~CCTexture2D() override;

    // Uploads the pixels as they are (formats 0 to 7); other formats get no GL storage.
    bool initWithData(const void* data, CCTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                      unsigned int pixelsHigh, const CCSize& contentSize);
    // False for no image, or one wider or taller than the GL maximum texture size.
    bool initWithImage(CCImage* image);
    // Picks the format for the image and converts its pixels to it.
    bool initPremultipliedATextureWithImage(CCImage* image, unsigned int pixelsWide, unsigned int pixelsHigh);
    bool initWithString(const char* text, const ccFontDefinition& definition);
    bool initWithPVRFile(const char* file);
    // ETC files never load on this platform.
    bool initWithETCFile(const char* file);

    // Nearest filtering (for pixel art and render targets).
    void setAliasTexParameters();

    virtual CCTexture2DPixelFormat getPixelFormat() { return m_ePixelFormat; }
    virtual unsigned int getPixelsWide() { return m_uPixelsWide; }
    virtual unsigned int getPixelsHigh() { return m_uPixelsHigh; }
    virtual GLuint getName() { return m_uName; }
    virtual GLfloat getMaxS() { return m_fMaxS; }
    virtual void setMaxS(GLfloat maxS) { m_fMaxS = maxS; }
    virtual GLfloat getMaxT() { return m_fMaxT; }
    virtual void setMaxT(GLfloat maxT) { m_fMaxT = maxT; }
    // In points: the size in pixels divided by the director's content scale factor.
    virtual CCSize getContentSize();
    virtual CCGLProgram* getShaderProgram() { return m_pShaderProgram; }
    // Retains the new program and releases the old one.
    virtual void setShaderProgram(CCGLProgram* program);

    const CCSize& getContentSizeInPixels() { return m_tContentSize; }
    bool hasPremultipliedAlpha() { return m_bHasPremultipliedAlpha; }
    bool hasMipmaps() { return m_bHasMipmaps; }
    // Every texel has alpha 1, as found when the texture was made from an image; false when not
    // known.
    bool isOpaque() const { return m_bOpaque; }
    // In texels from the top left: a rectangle round the middle texel whose texels and their
    // neighbours are wholly clear (every channel 0), so linear filtering inside it reads only clear
    // texels; the open middle of a frame-like picture. Empty when the middle is not clear or not
    // known (a texture not made from an image).
    const CCRect& getClearRect() const { return m_clearRect; }

    // -1 for a value that is not a format.
    static int bitsPerPixelForFormat(CCTexture2DPixelFormat format);

    // The format images with alpha are converted to; RGBA8888 at start.
    static void setDefaultAlphaPixelFormat(CCTexture2DPixelFormat format);
    static CCTexture2DPixelFormat defaultAlphaPixelFormat();
    static void PVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied);

private:
    // Adopts the GL texture a file loader made, covering it whole.
    void takeOverName(GLuint name, unsigned int pixelsWide, unsigned int pixelsHigh);

    CCTexture2DPixelFormat m_ePixelFormat = kCCTexture2DPixelFormat_RGBA8888;
    unsigned int m_uPixelsWide = 0;
    unsigned int m_uPixelsHigh = 0;
    GLuint m_uName = 0;
    GLfloat m_fMaxS = 0.0f;
    GLfloat m_fMaxT = 0.0f;
    CCSize m_tContentSize;
    bool m_bHasPremultipliedAlpha = false;
    bool m_bHasMipmaps = false;
    bool m_bOpaque = false;
    CCRect m_clearRect;
    CCGLProgram* m_pShaderProgram = nullptr;
};
