/*
 * Stores sprite frame geometry in pixels and derives the point values from it in a single setter.
 * A frame either holds a reference to its texture or knows a file name, and getTexture tries them
 * in that order. A copy is rebuilt through the file name initialiser and then given the held
 * texture, so it keeps both sources.
 */
#include "scene/CCSpriteFrame.h"

#include "core/CCDirector.h"
#include "core/textures/CCTexture2D.h"
#include "core/textures/CCTextureCache.h"

CCSpriteFrame::~CCSpriteFrame()
{
    if (m_pobTexture) m_pobTexture->release();
}

CCSpriteFrame* CCSpriteFrame::createWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                                                const CCPoint& offset, const CCSize& originalSize)
{
    auto* frame = new CCSpriteFrame();
    frame->initWithTexture(texture, rect, rotated, offset, originalSize);
    // The creation reference goes to the autorelease pool, so a caller that keeps the frame has to
    // retain it.
    frame->autorelease();
    return frame;
}

bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                                    const CCPoint& offset, const CCSize& originalSize)
{
    setTexture(texture);
    setGeometry(rect, rotated, offset, originalSize);
    return true;
}

bool CCSpriteFrame::initWithTextureFilename(const char* filename, const CCRect& rect, bool rotated,
                                            const CCPoint& offset, const CCSize& originalSize)
{
    setTexture(nullptr);
    m_strTextureFilename = filename ? filename : "";
    setGeometry(rect, rotated, offset, originalSize);
    return true;
}

void CCSpriteFrame::setGeometry(const CCRect& rect, bool rotated, const CCPoint& offset,
                                const CCSize& originalSize)
{
    // The factor is read once per call, so existing frames do not follow a later change. With a
    // factor of 2, a 100 pixel wide rectangle is stored as 50 points.
    const float factor = CCDirector::sharedDirector()->getContentScaleFactor();
    m_obRectInPixels = rect;
    m_obRect = CCRect(rect.origin.x / factor, rect.origin.y / factor, rect.size.width / factor,
                      rect.size.height / factor);
    m_obOffsetInPixels = offset;
    m_obOffset = CCPoint(offset.x / factor, offset.y / factor);
    m_obOriginalSizeInPixels = originalSize;
    m_obOriginalSize = CCSize(originalSize.width / factor, originalSize.height / factor);
    m_bRotated = rotated;
}

CCObject* CCSpriteFrame::copyWithZone(CCZone* /*zone*/)
{
    auto* copy = new CCSpriteFrame();
    // Pixel values are passed on because setGeometry divides by the scale factor; point values
    // would be divided twice.
    copy->initWithTextureFilename(m_strTextureFilename.c_str(), m_obRectInPixels, m_bRotated,
                                  m_obOffsetInPixels, m_obOriginalSizeInPixels);
    // Has to come after the initialiser, which clears the texture.
    copy->setTexture(m_pobTexture);
    return copy;
}

void CCSpriteFrame::setTexture(CCTexture2D* texture)
{
    if (texture == m_pobTexture) return;
    if (texture) texture->retain();
    if (m_pobTexture) m_pobTexture->release();
    m_pobTexture = texture;
}

CCTexture2D* CCSpriteFrame::getTexture()
{
    if (m_pobTexture) return m_pobTexture;
    if (!m_strTextureFilename.empty()) {
        // The result is not stored in the frame, so each call asks the cache again.
        return CCTextureCache::sharedTextureCache()->addImage(m_strTextureFilename.c_str());
    }
    return nullptr;
}
