/*
 * Lays out a string as a row of fixed-size tiles, one per byte, from a texture that holds the
 * characters in consecutive order. Both initWithString forms end in setString, which makes room in
 * the atlas, stores the text, has updateAtlasValues write the quads, and then sets the content
 * size and the number of quads to draw.
 */
#include "scene/labels/CCLabelAtlas.h"

#include <algorithm>
#include <cstring>

#include "core/CCDirector.h"
#include "core/textures/CCTexture2D.h"
#include "core/textures/CCTextureAtlas.h"
#include "core/textures/CCTextureCache.h"

bool CCLabelAtlas::initWithString(const char* text, const char* charMapFile, unsigned int itemWidth,
                                  unsigned int itemHeight, unsigned int startCharMap)
{
    if (!charMapFile) return false;
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(charMapFile);
    // A null texture needs no check here, as initWithTexture refuses it.
    return initWithString(text, texture, itemWidth, itemHeight, startCharMap);
}

bool CCLabelAtlas::initWithString(const char* text, CCTexture2D* texture, unsigned int itemWidth,
                                  unsigned int itemHeight, unsigned int startCharMap)
{
    if (!initWithTexture(texture, itemWidth, itemHeight, static_cast<unsigned int>(std::strlen(text)))) {
        return false;
    }
    // Must be set before setString, whose quads are computed relative to this character.
    m_uMapStartChar = startCharMap;
    setString(text);
    return true;
}

void CCLabelAtlas::setString(const char* text)
{
    const size_t length = std::strlen(text);
    if (m_pTextureAtlas && length > m_pTextureAtlas->getTotalQuads()) {
        // Refused beyond the atlas's largest size; the text is then cut to what fits.
        m_pTextureAtlas->resizeCapacity(
            static_cast<unsigned int>(std::min<size_t>(length, CCTextureAtlas::kMaxQuads)));
    }
    // Stored whole even when the atlas is too small for it; updateAtlasValues reads it from here,
    // so it comes first.
    m_sString.assign(text, length);
    updateAtlasValues();

    const unsigned int shown =
        m_pTextureAtlas ? static_cast<unsigned int>(std::min<size_t>(length, m_pTextureAtlas->getCapacity())) : 0;
    setContentSize(CCSize(static_cast<float>(m_uItemWidth * shown), static_cast<float>(m_uItemHeight)));
    // Limits drawing to the current text, since the atlas never gives up quads here: after
    // "12345", setting "12" leaves five in use but draws two. Empty text draws none.
    m_uQuadsToDraw = shown;
}

const char* CCLabelAtlas::getString()
{
    return m_sString.c_str();
}

void CCLabelAtlas::updateAtlasValues()
{
    // Zero tiles per row would also make the divisions below divide by zero.
    if (!m_pTextureAtlas || !m_pTextureAtlas->getTexture() || m_uItemsPerRow == 0) return;
    const unsigned int n =
        static_cast<unsigned int>(std::min<size_t>(m_sString.size(), m_pTextureAtlas->getCapacity()));
    if (n == 0) return;

    CCTexture2D* texture = m_pTextureAtlas->getTexture();
    const float textureWide = static_cast<float>(texture->getPixelsWide());
    const float textureHigh = static_cast<float>(texture->getPixelsHigh());
    float itemWidthInPixels = static_cast<float>(m_uItemWidth);
    float itemHeightInPixels = static_cast<float>(m_uItemHeight);
    // Texture coordinates are worked out in pixels, so tile sizes given in points are scaled: 16
    // points at a scale of 2 are 32 pixels.
    if (!m_bIgnoreContentScaleFactor) {
        const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
        itemWidthInPixels *= scale;
        itemHeightInPixels *= scale;
    }

    const ccColor4B colour = {m_displayedColor.r, m_displayedColor.g, m_displayedColor.b, m_displayedOpacity};
    ccV3F_C4B_T2F_Quad* quads = m_pTextureAtlas->getQuads();
    for (unsigned int i = 0; i < n; ++i) {
        const unsigned char byte = static_cast<unsigned char>(m_sString[i]);
        // The cast wraps modulo 256, so a byte below the start character gets a high index: 32
        // with a start of 48 gives 240. With 8 tiles per row, byte 59 gives index 11, which is row
        // 1, column 3.
        const unsigned int index = static_cast<unsigned char>(byte - m_uMapStartChar);
        const unsigned int row = index / m_uItemsPerRow;
        const unsigned int column = index % m_uItemsPerRow;

        const float left = static_cast<float>(column) * itemWidthInPixels / textureWide;
        const float right = left + itemWidthInPixels / textureWide;
        const float top = static_cast<float>(row) * itemHeightInPixels / textureHigh;
        const float bottom = top + itemHeightInPixels / textureHigh;

        ccV3F_C4B_T2F_Quad& quad = quads[i];
        quad.tl.texCoords = {left, top};
        quad.bl.texCoords = {left, bottom};
        quad.tr.texCoords = {right, top};
        quad.br.texCoords = {right, bottom};

        // Positions stay in unscaled tile units, unlike the texture coordinates, and y grows
        // upwards while the texture rows run down.
        const float x0 = static_cast<float>(i * m_uItemWidth);
        const float x1 = static_cast<float>((i + 1) * m_uItemWidth);
        const float y1 = static_cast<float>(m_uItemHeight);
        quad.bl.vertices = {x0, 0.0f, 0.0f};
        quad.br.vertices = {x1, 0.0f, 0.0f};
        quad.tl.vertices = {x0, y1, 0.0f};
        quad.tr.vertices = {x1, y1, 0.0f};

        quad.tl.colors = quad.tr.colors = quad.bl.colors = quad.br.colors = colour;
    }

    // Only the quads beyond those already in use are added; a shorter text leaves the count alone.
    const unsigned int total = m_pTextureAtlas->getTotalQuads();
    if (n > total) m_pTextureAtlas->increaseTotalQuadsWith(n - total);
}
