#pragma once

#include "core/math/CCGeometry.h"
#include "core/math/ccTypes.h"
#include "platform/CCGL.h"
#include "scene/particles/CCParticleSystem.h"

class CCTexture2D;

// Draws every live particle as a coloured, textured, optionally rotated square: the quads are
// written from index 0 on during the update, uploaded with one buffer update and drawn with one
// indexed call from a vertex array object made once. The GL objects are rebuilt from the arrays
// in memory when the application comes back to the foreground.
class CCParticleSystemQuad : public CCParticleSystem
{
public:
    CCParticleSystemQuad() = default;
    ~CCParticleSystemQuad() override;

    // A system configured from the property list; null when it cannot be read or is invalid.
    static CCParticleSystemQuad* create(const char* plistFile);

    // Without a texture the particles are drawn as plain coloured squares.
    void draw() override;
    // Growing reallocates the arrays and GL buffers; more than kCCParticleMaxTotal is refused.
    // Either way every live particle dies at the next update.
    void setTotalParticles(unsigned int total) override;
    // The whole texture.
    void setTexture(CCTexture2D* texture) override;
    bool initWithTotalParticles(unsigned int numberOfParticles) override;
    // Steps the particles and writes each one's quad inline.
    void update(float dt) override;
    // Final: the update writes the quads without calling it.
    void updateQuadWithParticle(tCCParticle* particle, const CCPoint& newPosition) final;
    // Uploads the quads.
    void postStep() override;

    // The rect is in points.
    void setTextureWithRect(CCTexture2D* texture, const CCRect& rect);
    void listenBackToForeground(CCObject* object);

protected:
    bool allocMemory();
    void initIndices();
    void setupVBOandVAO();
    void initTexCoordsWithRect(const CCRect& rect);
    void freeMemory();

    ccV3F_C4B_T2F_Quad* m_pQuads = nullptr;
    GLushort* m_pIndices = nullptr;
    GLuint m_uVAOname = 0;
    GLuint m_pBuffersVBO[2] = {0, 0};
    // The texture rect in points, so quads made later get the same texture coordinates.
    CCRect m_tTextureRect;
};
