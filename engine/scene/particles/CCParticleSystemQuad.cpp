#include "scene/particles/CCParticleSystemQuad.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/CCDirector.h"
#include "core/CCNotificationCenter.h"
#include "core/math/CCPointExtension.h"
#include "core/shaders/CCGLProgram.h"
#include "core/shaders/CCShaderCache.h"
#include "core/shaders/ccGLStateCache.h"
#include "core/shaders/ccShaders.h"
#include "core/textures/CCTexture2D.h"

namespace {

constexpr const char* kForegroundEvent = "event_come_to_foreground";
constexpr float kDegreesToRadians = 0.017453292f;

// 0..1 to a byte by truncation. Out-of-range values (and NaN, which becomes 1) are pinned first:
// converting them would be undefined. Written out here: it runs once per particle and frame.
ccColor4B toBytes(float r, float g, float b, float a)
{
#if defined(__SSE2__)
    // All four channels at once. The minimum comes first: with a NaN channel it yields its
    // second operand, the 1 the scalar form pins NaN to.
    __m128 channels = _mm_setr_ps(r, g, b, a);
    channels = _mm_max_ps(_mm_min_ps(channels, _mm_set1_ps(1.0f)), _mm_setzero_ps());
    const __m128i ints = _mm_cvttps_epi32(_mm_mul_ps(channels, _mm_set1_ps(255.0f)));
    const __m128i shorts = _mm_packs_epi32(ints, ints);
    const auto packed = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(shorts, shorts)));
    ccColor4B colour;
    std::memcpy(&colour, &packed, sizeof(colour));
    return colour;
#else
    auto toByte = [](float channel) {
        const float pinned = channel < 0.0f ? 0.0f : channel < 1.0f ? channel : 1.0f;
        return static_cast<GLubyte>(pinned * 255.0f);
    };
    return {toByte(r), toByte(g), toByte(b), toByte(a)};
#endif
}

// The particle's square: its colour (premultiplied when asked) at every corner and its corners
// turned by its rotation around newPosition.
inline void writeParticleQuad(ccV3F_C4B_T2F_Quad& quad, const tCCParticle& particle, const CCPoint& newPosition,
                              bool premultiply)
{
    const ccColor4F& c = particle.color;
    const ccColor4B colour = premultiply ? toBytes(c.r * c.a, c.g * c.a, c.b * c.a, c.a) : toBytes(c.r, c.g, c.b, c.a);
    quad.bl.colors = colour;
    quad.br.colors = colour;
    quad.tl.colors = colour;
    quad.tr.colors = colour;

    const float h = particle.size * 0.5f;
    const float x = newPosition.x;
    const float y = newPosition.y;

    if (particle.rotation == 0.0f) {
        quad.bl.vertices.x = x - h;
        quad.bl.vertices.y = y - h;
        quad.br.vertices.x = x + h;
        quad.br.vertices.y = y - h;
        quad.tl.vertices.x = x - h;
        quad.tl.vertices.y = y + h;
        quad.tr.vertices.x = x + h;
        quad.tr.vertices.y = y + h;
        return;
    }

    // Positive rotations turn clockwise.
    const float r = -particle.rotation * kDegreesToRadians;
    const float cr = cosf(r);
    const float sr = sinf(r);
    // Each corner is (x, y) plus (+-h, +-h) turned; the two products serve all four, with the
    // same roundings as multiplying each corner's offsets.
    const float hc = h * cr;
    const float hs = h * sr;
    quad.bl.vertices.x = x - hc + hs;
    quad.bl.vertices.y = y - hs - hc;
    quad.br.vertices.x = x + hc + hs;
    quad.br.vertices.y = y + hs - hc;
    quad.tr.vertices.x = x + hc - hs;
    quad.tr.vertices.y = y + hs + hc;
    quad.tl.vertices.x = x - hc - hs;
    quad.tl.vertices.y = y - hs + hc;
}

}  // namespace

CCParticleSystemQuad::~CCParticleSystemQuad()
{
    freeMemory();
    glDeleteBuffers(2, m_pBuffersVBO);
    // Through the cache first: a later VAO given the same name must not be taken as bound.
    ccGLBindVAO(0);
    glDeleteVertexArraysOES(1, &m_uVAOname);
    CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kForegroundEvent);
}

CCParticleSystemQuad* CCParticleSystemQuad::create(const char* plistFile)
{
    auto* system = new CCParticleSystemQuad();
    if (system->initWithFile(plistFile)) {
        system->autorelease();
        return system;
    }
    // The scheduler holds the system once its update is scheduled.
    system->unscheduleUpdate();
    system->release();
    return nullptr;
}

bool CCParticleSystemQuad::initWithTotalParticles(unsigned int numberOfParticles)
{
    if (!CCParticleSystem::initWithTotalParticles(numberOfParticles)) return false;
    if (!allocMemory()) return false;
    initIndices();
    setupVBOandVAO();
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, static_cast<SEL_CallFuncO>(&CCParticleSystemQuad::listenBackToForeground), kForegroundEvent,
        nullptr);
    return true;
}

void CCParticleSystemQuad::freeMemory()
{
    std::free(m_pQuads);
    std::free(m_pIndices);
    m_pQuads = nullptr;
    m_pIndices = nullptr;
}

bool CCParticleSystemQuad::allocMemory()
{
    freeMemory();
    m_pQuads = static_cast<ccV3F_C4B_T2F_Quad*>(std::calloc(m_uTotalParticles, sizeof(ccV3F_C4B_T2F_Quad)));
    m_pIndices = static_cast<GLushort*>(std::calloc(static_cast<size_t>(m_uTotalParticles) * 6, sizeof(GLushort)));
    if (m_uTotalParticles > 0 && (!m_pQuads || !m_pIndices)) {
        freeMemory();
        return false;
    }
    return true;
}

void CCParticleSystemQuad::initIndices()
{
    for (unsigned int i = 0; i < m_uTotalParticles; ++i) {
        const auto first = static_cast<GLushort>(i * 4);
        GLushort* quad = m_pIndices + static_cast<size_t>(i) * 6;
        quad[0] = first;
        quad[1] = static_cast<GLushort>(first + 1);
        quad[2] = static_cast<GLushort>(first + 2);
        quad[3] = static_cast<GLushort>(first + 3);
        quad[4] = static_cast<GLushort>(first + 2);
        quad[5] = static_cast<GLushort>(first + 1);
    }
}

void CCParticleSystemQuad::setupVBOandVAO()
{
    // Called again after the GL context came back: the old names are dropped first.
    glDeleteBuffers(2, m_pBuffersVBO);
    ccGLBindVAO(0);
    glDeleteVertexArraysOES(1, &m_uVAOname);

    glGenVertexArraysOES(1, &m_uVAOname);
    ccGLBindVAO(m_uVAOname);
    glGenBuffers(2, m_pBuffersVBO);

    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(ccV3F_C4B_T2F_Quad) * m_uTotalParticles),
                 m_pQuads, GL_DYNAMIC_DRAW);

    // Only x and y of the corners are used.
    const auto stride = static_cast<GLsizei>(sizeof(ccV3F_C4B_T2F));
    glEnableVertexAttribArray(kCCVertexAttrib_Position);
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const GLvoid*>(offsetof(ccV3F_C4B_T2F, vertices)));
    glEnableVertexAttribArray(kCCVertexAttrib_Color);
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const GLvoid*>(offsetof(ccV3F_C4B_T2F, colors)));
    glEnableVertexAttribArray(kCCVertexAttrib_TexCoords);
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const GLvoid*>(offsetof(ccV3F_C4B_T2F, texCoords)));

    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(GLushort) * 6 * m_uTotalParticles),
                 m_pIndices, GL_STATIC_DRAW);

    ccGLBindVAO(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void CCParticleSystemQuad::listenBackToForeground(CCObject* /*object*/)
{
    setupVBOandVAO();
}

void CCParticleSystemQuad::setTexture(CCTexture2D* texture)
{
    const CCSize size = texture ? texture->getContentSize() : CCSizeZero;
    setTextureWithRect(texture, CCRect(0, 0, size.width, size.height));
}

void CCParticleSystemQuad::setTextureWithRect(CCTexture2D* texture, const CCRect& rect)
{
    if (!m_pTexture || !texture || texture->getName() != m_pTexture->getName()) {
        CCParticleSystem::setTexture(texture);
    }
    initTexCoordsWithRect(rect);
}

void CCParticleSystemQuad::initTexCoordsWithRect(const CCRect& rect)
{
    m_tTextureRect = rect;
    const float factor = CCDirector::sharedDirector()->getContentScaleFactor();
    const float x = rect.origin.x * factor;
    const float y = rect.origin.y * factor;
    const float width = rect.size.width * factor;
    const float height = rect.size.height * factor;

    float wide = rect.size.width;
    float high = rect.size.height;
    if (m_pTexture) {
        wide = static_cast<float>(m_pTexture->getPixelsWide());
        high = static_cast<float>(m_pTexture->getPixelsHigh());
    }
    // An empty rect without a texture maps to the origin instead of dividing by zero.
    const float left = wide != 0.0f ? x / wide : 0.0f;
    const float right = wide != 0.0f ? left + width / wide : 0.0f;
    const float top = high != 0.0f ? y / high : 0.0f;
    const float bottom = high != 0.0f ? top + height / high : 0.0f;

    // The texture's first row is at the top of each particle.
    for (unsigned int i = 0; i < m_uAllocatedParticles && m_pQuads; ++i) {
        ccV3F_C4B_T2F_Quad& quad = m_pQuads[i];
        quad.bl.texCoords = {left, bottom};
        quad.br.texCoords = {right, bottom};
        quad.tl.texCoords = {left, top};
        quad.tr.texCoords = {right, top};
    }
}

void CCParticleSystemQuad::update(float dt)
{
    // Read once: the byte stores of the colours could alias any member.
    ccV3F_C4B_T2F_Quad* const quads = m_pQuads;
    const bool premultiply = m_bOpacityModifyRGB;
    step(dt, [quads, premultiply](tCCParticle* particle, const CCPoint& newPosition, unsigned int index) {
        writeParticleQuad(quads[index], *particle, newPosition, premultiply);
    });
}

void CCParticleSystemQuad::updateQuadWithParticle(tCCParticle* particle, const CCPoint& newPosition)
{
    writeParticleQuad(m_pQuads[m_uParticleIdx], *particle, newPosition, m_bOpacityModifyRGB);
}

void CCParticleSystemQuad::postStep()
{
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(sizeof(ccV3F_C4B_T2F_Quad) * m_uTotalParticles),
                    m_pQuads);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void CCParticleSystemQuad::draw()
{
    ccGLEnable(m_eGLServerState);
    // Without a texture the squares show the particles' colours alone.
    CCGLProgram* program =
        m_pTexture ? m_pShaderProgram : CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionColor);
    program->use();
    program->setUniformsForBuiltins();

    ccGLBindTexture2D(m_pTexture ? m_pTexture->getName() : 0);
    ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    ccGLBindVAO(m_uVAOname);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_uParticleIdx * 6), GL_UNSIGNED_SHORT, nullptr);
    ++g_uNumberOfDraws;
}

void CCParticleSystemQuad::setTotalParticles(unsigned int total)
{
    // 16-bit indices address no more quads.
    if (total > kCCParticleMaxTotal) return;

    if (total > m_uAllocatedParticles) {
        // Each pointer is replaced only when its block moved, so a failure leaves live blocks.
        auto* particles = static_cast<tCCParticle*>(std::realloc(m_pParticles, sizeof(tCCParticle) * total));
        if (particles) m_pParticles = particles;
        auto* quads =
            static_cast<ccV3F_C4B_T2F_Quad*>(std::realloc(m_pQuads, sizeof(ccV3F_C4B_T2F_Quad) * total));
        if (quads) m_pQuads = quads;
        auto* indices = static_cast<GLushort*>(std::realloc(m_pIndices, sizeof(GLushort) * 6 * total));
        if (indices) m_pIndices = indices;
        if (!particles || !quads || !indices) return;

        std::fill_n(m_pParticles, total, tCCParticle{});
        std::memset(m_pQuads, 0, sizeof(ccV3F_C4B_T2F_Quad) * total);
        std::memset(m_pIndices, 0, sizeof(GLushort) * 6 * total);
        m_uAllocatedParticles = total;
        m_uTotalParticles = total;
        initIndices();
        setupVBOandVAO();
        // The new quads take the texture coordinates the old ones had.
        initTexCoordsWithRect(m_tTextureRect);
    } else {
        m_uTotalParticles = total;
    }
    resetSystem();
}
