/*
 * Draws part of a sprite's image according to a percentage, as a triangle fan swept around a
 * midpoint or as a bar made of triangle strips. A changed percentage goes through updateProgress,
 * which fills m_pVertexData at once; draw only submits that buffer with the sprite's texture and
 * blend function. Shapes are worked out in the unit square and mapped to the sprite's quad one
 * vertex at a time. Quad positions, texture coordinates and colour are copied, so later changes to
 * the sprite show only after another update.
 */
#include "scene/CCProgressTimer.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "core/CCDirector.h"
#include "core/math/CCPointExtension.h"
#include "core/shaders/CCGLProgram.h"
#include "core/shaders/CCShaderCache.h"
#include "core/shaders/ccGLStateCache.h"
#include "core/shaders/ccShaders.h"
#include "core/textures/CCTexture2D.h"
#include "scene/CCSprite.h"

namespace {

// The four corners of the unit square, clockwise from the top right; reversed, counter-clockwise
// from the top left.
constexpr char kProgressTextureCoords = 0x4b;

}  // namespace

CCProgressTimer::~CCProgressTimer()
{
    freeVertexData();
    if (m_pSprite) m_pSprite->release();
}

CCProgressTimer* CCProgressTimer::create(CCSprite* sprite)
{
    auto* timer = new CCProgressTimer();
    if (!timer->initWithSprite(sprite)) {
        delete timer;
        return nullptr;
    }
    timer->autorelease();
    return timer;
}

bool CCProgressTimer::initWithSprite(CCSprite* sprite)
{
    setPercentage(0.0f);
    freeVertexData();
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_eType = kCCProgressTimerTypeRadial;
    m_bReverseDirection = false;
    setMidpoint(CCPoint(0.5f, 0.5f));
    setBarChangeRate(CCPoint(1, 1));
    setSprite(sprite);
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

void CCProgressTimer::freeVertexData()
{
    // The buffer comes from calloc, hence free, which accepts null. A null pointer is also what
    // tells updateRadial and updateBar to allocate and lay out afresh.
    std::free(m_pVertexData);
    m_pVertexData = nullptr;
    m_nVertexDataCount = 0;
}

void CCProgressTimer::setPercentage(float percentage)
{
    // Compared before clamping: repeating the stored value does no work, so it does not rebuild a
    // buffer that was freed in the meantime.
    if (m_fPercentage == percentage) return;
    m_fPercentage = clampf(percentage, 0, 100);
    updateProgress();
}

void CCProgressTimer::setSprite(CCSprite* sprite)
{
    if (m_pSprite == sprite) return;
    // Retained before the old sprite is released, in case the old one holds the last other
    // reference to the new one.
    if (sprite) sprite->retain();
    if (m_pSprite) m_pSprite->release();
    m_pSprite = sprite;
    if (m_pSprite) setContentSize(m_pSprite->getContentSize());
    // The old vertices were mapped from the previous sprite's quad. Nothing is drawn until
    // updateProgress fills a new buffer.
    freeVertexData();
}

void CCProgressTimer::setType(CCProgressTimerType type)
{
    if (type == m_eType) return;
    // Fan and bar layouts differ in size, and updateBar allocates only when the buffer is null:
    // its four writes would run past the end of a leftover three-vertex fan.
    freeVertexData();
    m_eType = type;
}

void CCProgressTimer::setOpacityModifyRGB(bool /*value*/) {}

bool CCProgressTimer::isOpacityModifyRGB()
{
    return false;
}

CCPoint CCProgressTimer::getMidpoint()
{
    return m_tMidpoint;
}

void CCProgressTimer::setMidpoint(const CCPoint& midpoint)
{
    // Kept inside the unit square because updateRadial casts a ray from here and takes the nearest
    // edge ahead as the one it leaves through.
    m_tMidpoint = ccpClamp(midpoint, CCPoint(0, 0), CCPoint(1, 1));
}

CCPoint CCProgressTimer::getBarChangeRate()
{
    return m_tBarChangeRate;
}

void CCProgressTimer::setBarChangeRate(const CCPoint& rate)
{
    m_tBarChangeRate = rate;
}

CCPoint CCProgressTimer::boundaryTexCoord(char index)
{
    if (index >= 4) return CCPoint(0, 0);
    // Each corner takes two bits, x above y. Index 1 reads bits 3 and 2 going forward, but bits 5
    // and 4 when reversed, which is the pair of forward index 2.
    const int bitX = m_bReverseDirection ? 7 - (index << 1) : (index << 1) + 1;
    const int bitY = m_bReverseDirection ? 6 - (index << 1) : index << 1;
    return CCPoint(static_cast<float>((kProgressTextureCoords >> bitX) & 1),
                   static_cast<float>((kProgressTextureCoords >> bitY) & 1));
}

ccTex2F CCProgressTimer::textureCoordFromAlphaPoint(CCPoint alpha)
{
    if (!m_pSprite) return ccTex2F{0, 0};
    const ccV3F_C4B_T2F_Quad& quad = m_pSprite->getQuad();
    const CCPoint min(quad.bl.texCoords.u, quad.bl.texCoords.v);
    const CCPoint max(quad.tr.texCoords.u, quad.tr.texCoords.v);
    // A rotated texture rect lies on its side in the texture, so the axes swap here but not in
    // vertexFromAlphaPoint.
    if (m_pSprite->isTextureRectRotated()) alpha = CCPoint(alpha.y, alpha.x);
    // Interpolates between the bottom left and top right corners: with u running from 0.25 to
    // 0.75, an alpha.x of 0.5 gives 0.5.
    return ccTex2F{min.x * (1 - alpha.x) + max.x * alpha.x, min.y * (1 - alpha.y) + max.y * alpha.y};
}

ccVertex2F CCProgressTimer::vertexFromAlphaPoint(CCPoint alpha)
{
    if (!m_pSprite) return ccVertex2F{0, 0};
    const ccV3F_C4B_T2F_Quad& quad = m_pSprite->getQuad();
    const CCPoint min(quad.bl.vertices.x, quad.bl.vertices.y);
    const CCPoint max(quad.tr.vertices.x, quad.tr.vertices.y);
    return ccVertex2F{min.x * (1 - alpha.x) + max.x * alpha.x, min.y * (1 - alpha.y) + max.y * alpha.y};
}

void CCProgressTimer::setVertex(int index, const CCPoint& alpha)
{
    m_pVertexData[index].vertices = vertexFromAlphaPoint(alpha);
    m_pVertexData[index].texCoords = textureCoordFromAlphaPoint(alpha);
}

void CCProgressTimer::updateColor()
{
    if (!m_pSprite || !m_pVertexData) return;
    const ccColor4B colour = m_pSprite->getQuad().tl.colors;
    // calloc leaves the colours zero and setVertex never writes them, so this must run after each
    // allocation.
    for (int i = 0; i < m_nVertexDataCount; ++i) m_pVertexData[i].colors = colour;
}

void CCProgressTimer::updateProgress()
{
    switch (m_eType) {
        case kCCProgressTimerTypeRadial:
            updateRadial();
            break;
        case kCCProgressTimerTypeBar:
            updateBar();
            break;
    }
}

void CCProgressTimer::updateRadial()
{
    if (!m_pSprite) return;
    const float alpha = m_fPercentage / 100.0f;
    // Forward progress turns by the remaining share: 25% gives 270 degrees counter-clockwise,
    // which is a quarter turn clockwise from the top.
    const float angle = 2.0f * static_cast<float>(M_PI) * (m_bReverseDirection ? alpha : 1.0f - alpha);

    const CCPoint topMid(m_tMidpoint.x, 1.0f);
    const CCPoint percentagePt = ccpRotateAroundPivot(topMid, m_tMidpoint, angle);

    int index = 0;
    CCPoint hit;
    // 0% and 100% give the same ray, straight up, so the index is set by hand: 0 covers no
    // corners, 4 covers all of them.
    if (alpha == 0.0f) {
        hit = topMid;
        index = 0;
    } else if (alpha == 1.0f) {
        hit = topMid;
        index = 4;
    } else {
        float minT = FLT_MAX;
        for (int i = 0; i <= 4; ++i) {
            const int previous = (i + 3) % 4;
            CCPoint edgeA = boundaryTexCoord(static_cast<char>(i % 4));
            CCPoint edgeB = boundaryTexCoord(static_cast<char>(previous));
            // The top edge is split at the top middle: its right part first, its left part last.
            if (i == 0) {
                edgeB = ccpLerp(edgeA, edgeB, 1 - m_tMidpoint.x);
            } else if (i == 4) {
                edgeA = ccpLerp(edgeA, edgeB, 1 - m_tMidpoint.x);
            }
            float s = 0;
            float t = 0;
            if (!ccpLineIntersect(edgeA, edgeB, m_tMidpoint, percentagePt, &s, &t)) continue;
            // Both parts of the top edge lie on one line, so s must decide between them. The other
            // edges need no such test, as the smallest t already picks the right one.
            if ((i == 0 || i == 4) && !(s >= 0 && s <= 1)) continue;
            if (t >= 0 && t < minT) {
                minT = t;
                index = i;
            }
        }
        hit = CCPoint(m_tMidpoint.x + (percentagePt.x - m_tMidpoint.x) * minT,
                      m_tMidpoint.y + (percentagePt.y - m_tMidpoint.y) * minT);
    }

    // Only a change in the corners covered rebuilds the fan; otherwise just the last vertex moves.
    const int count = index + 3;
    if (count != m_nVertexDataCount) freeVertexData();
    if (!m_pVertexData) {
        m_pVertexData = static_cast<ccV2F_C4B_T2F*>(std::calloc(static_cast<size_t>(count), sizeof(ccV2F_C4B_T2F)));
        m_nVertexDataCount = count;
        setVertex(0, m_tMidpoint);
        setVertex(1, topMid);
        for (int i = 0; i < index; ++i) setVertex(i + 2, boundaryTexCoord(static_cast<char>(i)));
    }
    updateColor();
    setVertex(m_nVertexDataCount - 1, hit);
}

void CCProgressTimer::updateBar()
{
    if (!m_pSprite) return;
    const float alpha = m_fPercentage / 100.0f;
    // A rate of 1 lets that axis grow with the percentage, and 0 keeps it at full size. Rate (1,
    // 0) at 50% gives (0.25, 0.5).
    const CCPoint halfExtent((1 - m_tBarChangeRate.x + alpha * m_tBarChangeRate.x) * 0.5f,
                             (1 - m_tBarChangeRate.y + alpha * m_tBarChangeRate.y) * 0.5f);
    CCPoint min(m_tMidpoint.x - halfExtent.x, m_tMidpoint.y - halfExtent.y);
    CCPoint max(m_tMidpoint.x + halfExtent.x, m_tMidpoint.y + halfExtent.y);

    // Shifted back inside the unit square.
    if (min.x < 0) {
        max.x -= min.x;
        min.x = 0;
    }
    if (max.x > 1) {
        min.x -= max.x - 1;
        max.x = 1;
    }
    if (min.y < 0) {
        max.y -= min.y;
        min.y = 0;
    }
    if (max.y > 1) {
        min.y -= max.y - 1;
        max.y = 1;
    }

    if (!m_bReverseDirection) {
        // An existing buffer is reused without a size check, so it must already have the layout
        // for this direction: 4 vertices forward, 8 reversed.
        if (!m_pVertexData) {
            m_pVertexData = static_cast<ccV2F_C4B_T2F*>(std::calloc(4, sizeof(ccV2F_C4B_T2F)));
            m_nVertexDataCount = 4;
        }
        setVertex(0, CCPoint(min.x, max.y));
        setVertex(1, CCPoint(min.x, min.y));
        setVertex(2, CCPoint(max.x, max.y));
        setVertex(3, CCPoint(max.x, min.y));
    } else {
        if (!m_pVertexData) {
            m_pVertexData = static_cast<ccV2F_C4B_T2F*>(std::calloc(8, sizeof(ccV2F_C4B_T2F)));
            m_nVertexDataCount = 8;
            // The outer corners; the two strips cover what lies outside the bar.
            setVertex(0, CCPoint(0, 1));
            setVertex(1, CCPoint(0, 0));
            setVertex(6, CCPoint(1, 1));
            setVertex(7, CCPoint(1, 0));
        }
        // Vertices 2 and 3 close the left strip, 4 and 5 open the right one. A bar from x 0.25 to
        // 0.75 at full height leaves 0 to 0.25 and 0.75 to 1 visible.
        setVertex(2, CCPoint(min.x, max.y));
        setVertex(3, CCPoint(min.x, min.y));
        setVertex(4, CCPoint(max.x, max.y));
        setVertex(5, CCPoint(max.x, min.y));
    }
    updateColor();
}

void CCProgressTimer::draw()
{
    if (!m_pVertexData || !m_pSprite) return;

    ccGLEnable(m_eGLServerState);
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    const ccBlendFunc blend = m_pSprite->getBlendFunc();
    ccGLBlendFunc(blend.src, blend.dst);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    CCTexture2D* texture = m_pSprite->getTexture();
    ccGLBindTexture2D(texture ? texture->getName() : 0);

    const auto* base = reinterpret_cast<const char*>(m_pVertexData);
    constexpr GLsizei stride = sizeof(ccV2F_C4B_T2F);
    // These are addresses in client memory, so no array buffer may be bound here; GL would
    // otherwise read them as offsets into it.
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(ccV2F_C4B_T2F, vertices));
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(ccV2F_C4B_T2F, texCoords));
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          base + offsetof(ccV2F_C4B_T2F, colors));

    if (m_eType == kCCProgressTimerTypeRadial) {
        glDrawArrays(GL_TRIANGLE_FAN, 0, m_nVertexDataCount);
        ++g_uNumberOfDraws;
    } else if (!m_bReverseDirection) {
        glDrawArrays(GL_TRIANGLE_STRIP, 0, m_nVertexDataCount);
        ++g_uNumberOfDraws;
    } else {
        // Drawn separately, since a single strip over all eight vertices would also fill the gap
        // between them.
        glDrawArrays(GL_TRIANGLE_STRIP, 0, m_nVertexDataCount / 2);
        glDrawArrays(GL_TRIANGLE_STRIP, 4, m_nVertexDataCount / 2);
        g_uNumberOfDraws += 2;
    }
}
