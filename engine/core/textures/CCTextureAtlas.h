#pragma once

#include "core/CCObject.h"
#include "core/math/ccTypes.h"
#include "platform/CCGL.h"

class CCTexture2D;

// Draws many textured quads of one texture with a single draw call. The quads live in a growable
// array mirrored in a GL vertex buffer (uploaded again only when something changed); a fixed
// index buffer gives two triangles per quad and a vertex array object holds the layout.
class CCTextureAtlas : public CCObject
{
public:
    // 16-bit indices address 65536 vertices, four per quad.
    static constexpr unsigned int kMaxQuads = 16384;

    CCTextureAtlas() = default;
    ~CCTextureAtlas() override;

    // False when the quads cannot be allocated, or for more than kMaxQuads.
    bool initWithTexture(CCTexture2D* texture, unsigned int capacity);

    virtual unsigned int getTotalQuads() { return m_uTotalQuads; }
    virtual unsigned int getCapacity() { return m_uCapacity; }
    virtual CCTexture2D* getTexture() { return m_pTexture; }
    // Retains the new texture and releases the old one.
    virtual void setTexture(CCTexture2D* texture);
    // The caller may write into the quads, so the atlas is uploaded again at the next draw.
    virtual ccV3F_C4B_T2F_Quad* getQuads();
    virtual void setQuads(ccV3F_C4B_T2F_Quad* quads) { m_pQuads = quads; }

    // Indices outside the capacity (updates) or the quads in use (inserts, removals) are
    // ignored, as is an insert into a full atlas.
    // Inline: every moved sprite of a batch calls it each frame.
    void updateQuad(const ccV3F_C4B_T2F_Quad* quad, unsigned int index)
    {
        if (!quad) return;
        if (ccV3F_C4B_T2F_Quad* target = quadToRewrite(index)) *target = *quad;
    }
    // The quad at index for the caller to write in place (null outside the capacity); counted as
    // in use and uploaded again at the next draw, as after updateQuad.
    ccV3F_C4B_T2F_Quad* quadToRewrite(unsigned int index)
    {
        if (index >= m_uCapacity) return nullptr;
        if (index >= m_uTotalQuads) m_uTotalQuads = index + 1;
        m_bDirty = true;
        return m_pQuads + index;
    }
    // The quad in use at index, for reading; null beyond the quads in use.
    const ccV3F_C4B_T2F_Quad* quadInUse(unsigned int index) const
    {
        return index < m_uTotalQuads ? m_pQuads + index : nullptr;
    }
    void insertQuad(const ccV3F_C4B_T2F_Quad* quad, unsigned int index);
    void removeQuadAtIndex(unsigned int index);
    void removeAllQuads() { m_uTotalQuads = 0; }
    // The caller fills the new quads; the total never exceeds the capacity.
    void increaseTotalQuadsWith(unsigned int amount);

    // False, with the atlas emptied, when memory runs out; false, with the atlas unchanged, for
    // more than kMaxQuads.
    bool resizeCapacity(unsigned int newCapacity);

    void drawQuads();
    // The caller has made its shader program current. Adds one to the frame's draw calls.
    void drawNumberOfQuads(unsigned int count, unsigned int start);

    // Rebuilds the GL buffers (new names) after the GL context came back.
    void listenBackToForeground(CCObject* object);

private:
    void setupIndices();
    void setupVBOandVAO();
    void mapBuffers();

    GLushort* m_pIndices = nullptr;
    GLuint m_uVAOname = 0;
    GLuint m_pBuffersVBO[2] = {0, 0};
    bool m_bDirty = false;
    // Quads the vertex buffer holds; a draw of more uploads again.
    unsigned int m_uBufferedQuads = 0;
    unsigned int m_uTotalQuads = 0;
    unsigned int m_uCapacity = 0;
    CCTexture2D* m_pTexture = nullptr;
    ccV3F_C4B_T2F_Quad* m_pQuads = nullptr;
};
