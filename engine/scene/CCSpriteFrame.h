#pragma once

#include <string>

#include "core/CCObject.h"
#include "core/math/CCGeometry.h"

class CCTexture2D;

// One picture of a sprite sheet: a rectangle of a texture, possibly stored turned by 90 degrees,
// with what is needed to put the trimmed picture back into its untrimmed image. Geometry is kept
// in texture pixels and in points (pixels divided by the content scale factor).
class CCSpriteFrame : public CCObject
{
public:
    CCSpriteFrame() = default;
    ~CCSpriteFrame() override;

    // All geometry in pixels.
    static CCSpriteFrame* createWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                                            const CCPoint& offset, const CCSize& originalSize);

    bool initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated, const CCPoint& offset,
                         const CCSize& originalSize);
    // The texture is looked up in the texture cache by name whenever it is asked for.
    bool initWithTextureFilename(const char* filename, const CCRect& rect, bool rotated,
                                 const CCPoint& offset, const CCSize& originalSize);

    CCObject* copyWithZone(CCZone* zone) override;

    void setTexture(CCTexture2D* texture);
    // The held texture, else the cache's texture for the file name, else null.
    CCTexture2D* getTexture();

    const CCRect& getRect() const { return m_obRect; }
    const CCRect& getRectInPixels() const { return m_obRectInPixels; }
    bool isRotated() const { return m_bRotated; }
    const CCPoint& getOffset() const { return m_obOffset; }
    const CCPoint& getOffsetInPixels() const { return m_obOffsetInPixels; }
    const CCSize& getOriginalSize() const { return m_obOriginalSize; }
    const CCSize& getOriginalSizeInPixels() const { return m_obOriginalSizeInPixels; }
    const std::string& getTextureFilename() const { return m_strTextureFilename; }

private:
    void setGeometry(const CCRect& rect, bool rotated, const CCPoint& offset, const CCSize& originalSize);

    // Offset of the trimmed picture's centre from the untrimmed image's centre.
    CCPoint m_obOffset;
    CCSize m_obOriginalSize;
    CCRect m_obRectInPixels;
    bool m_bRotated = false;
    CCRect m_obRect;
    CCPoint m_obOffsetInPixels;
    CCSize m_obOriginalSizeInPixels;
    CCTexture2D* m_pobTexture = nullptr;
    std::string m_strTextureFilename;
};
