/*
 * Keeps an array of quads in memory and copies it to a GL vertex buffer, from which ranges are
 * drawn as indexed triangles. Inserts and removals change only the memory copy and set m_bDirty;
 * drawNumberOfQuads uploads when that flag is set or when the buffer holds too few current quads.
 * m_uCapacity sizes both arrays and both GL buffers, so resizeCapacity rewrites the indices and
 * gives the buffers new storage. initWithTexture has to succeed before drawing, and the same
 * arrays refill new buffers when the foreground event arrives.
 */
#include "core/textures/CCTextureAtlas.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/CCDirector.h"
#include "core/CCNotificationCenter.h"
#include "core/shaders/ccGLStateCache.h"
#include "core/textures/CCTexture2D.h"
#include "platform/linux/CCGLExtensions.h"

namespace {

constexpr const char* kForegroundEvent = "event_come_to_foreground";
constexpr size_t kQuadBytes = sizeof(ccV3F_C4B_T2F_Quad);
// Two triangles of three 16-bit indices: 12 bytes per quad.
constexpr size_t kIndexBytesPerQuad = 6 * sizeof(GLushort);

}  // namespace

// Also works after a failed initWithTexture: free accepts null, and GL ignores the name 0 when
// deleting.
CCTextureAtlas::~CCTextureAtlas()
{
    std::free(m_pQuads);
    std::free(m_pIndices);
    glDeleteBuffers(2, m_pBuffersVBO);
    // Through the cache first: a later VAO given the same name must not be taken as bound.
    ccGLBindVAO(0);
    glDeleteVertexArraysOES(1, &m_uVAOname);
    if (m_pTexture) m_pTexture->release();
    CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kForegroundEvent);
}

// Meant to run once per object, since it sets the pointers without freeing earlier ones. The
// observer and GL objects are set up only after both allocations succeed, so the failure path has
// just the arrays and the texture to give back.
bool CCTextureAtlas::initWithTexture(CCTexture2D* texture, unsigned int capacity)
{
    if (capacity > kMaxQuads) return false;
    m_uTotalQuads = 0;
    m_uCapacity = capacity;
    m_pTexture = texture;
    if (m_pTexture) m_pTexture->retain();

    // Zeroed memory matters because setupVBOandVAO uploads the full capacity before any quad has
    // been written.
    m_pQuads = static_cast<ccV3F_C4B_T2F_Quad*>(std::calloc(capacity, kQuadBytes));
    m_pIndices = static_cast<GLushort*>(std::calloc(capacity, kIndexBytesPerQuad));
    // With a capacity of 0, calloc may return null without having failed, so null counts as an
    // error only for a larger capacity.
    if (capacity > 0 && (!m_pQuads || !m_pIndices)) {
        std::free(m_pQuads);
        std::free(m_pIndices);
        m_pQuads = nullptr;
        m_pIndices = nullptr;
        if (m_pTexture) m_pTexture->release();
        m_pTexture = nullptr;
        return false;
    }

    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, static_cast<SEL_CallFuncO>(&CCTextureAtlas::listenBackToForeground), kForegroundEvent, nullptr);
    setupIndices();
    setupVBOandVAO();
    m_bDirty = true;
    return true;
}

void CCTextureAtlas::setTexture(CCTexture2D* texture)
{
    // Retaining first keeps the texture alive when the same one is set again and the atlas holds
    // its last reference.
    if (texture) texture->retain();
    if (m_pTexture) m_pTexture->release();
    m_pTexture = texture;
}

ccV3F_C4B_T2F_Quad* CCTextureAtlas::getQuads()
{
    m_bDirty = true;
    return m_pQuads;
}

void CCTextureAtlas::listenBackToForeground(CCObject* /*object*/)
{
    setupVBOandVAO();
    m_bDirty = true;
}

// Fills six indices per quad over the whole capacity. Quad 2 starts at vertex 8 and gets 8, 9, 10
// and 11, 10, 9, so its triangles share the edge between vertices 9 and 10. With kMaxQuads the
// last vertex is 16383 * 4 + 3 = 65535, the largest value a GLushort holds.
void CCTextureAtlas::setupIndices()
{
    for (unsigned int i = 0; i < m_uCapacity; ++i) {
        const auto first = static_cast<GLushort>(i * 4);
        GLushort* quad = m_pIndices + i * 6;
        quad[0] = first;
        quad[1] = static_cast<GLushort>(first + 1);
        quad[2] = static_cast<GLushort>(first + 2);
        quad[3] = static_cast<GLushort>(first + 3);
        quad[4] = static_cast<GLushort>(first + 2);
        quad[5] = static_cast<GLushort>(first + 1);
    }
}

void CCTextureAtlas::setupVBOandVAO()
{
    glGenVertexArraysOES(1, &m_uVAOname);
    ccGLBindVAO(m_uVAOname);
    glGenBuffers(2, m_pBuffersVBO);

    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    // Allocates storage for the full capacity, which lets drawNumberOfQuads overwrite a part of it
    // with glBufferSubData.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_uCapacity * kQuadBytes), m_pQuads,
                 GL_DYNAMIC_DRAW);
    m_uBufferedQuads = m_uCapacity;
    // The stride is one vertex, not one quad, because the four vertices of a quad lie one after
    // another.
    const auto stride = static_cast<GLsizei>(sizeof(ccV3F_C4B_T2F));
    glEnableVertexAttribArray(kCCVertexAttrib_Position);
    glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const GLvoid*>(offsetof(ccV3F_C4B_T2F, vertices)));
    glEnableVertexAttribArray(kCCVertexAttrib_Color);
    // GL_TRUE scales the colour bytes to 0 to 1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const GLvoid*>(offsetof(ccV3F_C4B_T2F, colors)));
    glEnableVertexAttribArray(kCCVertexAttrib_TexCoords);
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const GLvoid*>(offsetof(ccV3F_C4B_T2F, texCoords)));

    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_uCapacity * kIndexBytesPerQuad),
                 m_pIndices, GL_STATIC_DRAW);

    // The vertex array goes first because it records the element buffer binding: unbinding that
    // buffer while the vertex array is still bound would leave it without indices.
    ccGLBindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Gives both buffers new storage at the current capacity under their old names, so the vertex
// array stays valid without being set up again.
void CCTextureAtlas::mapBuffers()
{
    // With no vertex array bound, the element buffer bindings below cannot alter one that happens
    // to be current.
    ccGLBindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_uCapacity * kQuadBytes), m_pQuads,
                 GL_DYNAMIC_DRAW);
    m_uBufferedQuads = m_uCapacity;
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_uCapacity * kIndexBytesPerQuad),
                 m_pIndices, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// With 5 quads and index 2, quads 2 to 4 move to 3 to 5 and slot 2 is written. An index equal to
// the total appends. The source is read after the move, so it must not point at a later slot of
// this same array.
void CCTextureAtlas::insertQuad(const ccV3F_C4B_T2F_Quad* quad, unsigned int index)
{
    if (!quad || m_uTotalQuads >= m_uCapacity || index > m_uTotalQuads) return;
    const unsigned int moved = m_uTotalQuads - index;
    ++m_uTotalQuads;
    if (moved > 0) std::memmove(m_pQuads + index + 1, m_pQuads + index, moved * kQuadBytes);
    m_pQuads[index] = *quad;
    m_bDirty = true;
}

void CCTextureAtlas::removeQuadAtIndex(unsigned int index)
{
    if (index >= m_uTotalQuads) return;
    // With 5 quads and index 1, the 3 quads behind it move down one slot, which keeps the drawing
    // order. The ranges overlap, hence memmove.
    const unsigned int moved = m_uTotalQuads - 1 - index;
    if (moved > 0) std::memmove(m_pQuads + index, m_pQuads + index + 1, moved * kQuadBytes);
    --m_uTotalQuads;
    m_bDirty = true;
}

void CCTextureAtlas::increaseTotalQuadsWith(unsigned int amount)
{
    // Comparing with the free space avoids an overflow in the sum. With capacity 10, total 8 and
    // amount 5, 5 exceeds the 2 free slots and the total becomes 10.
    m_uTotalQuads = amount > m_uCapacity - m_uTotalQuads ? m_uCapacity : m_uTotalQuads + amount;
}

bool CCTextureAtlas::resizeCapacity(unsigned int newCapacity)
{
    if (newCapacity == m_uCapacity) return true;
    if (newCapacity > kMaxQuads) return false;

    const unsigned int oldCapacity = m_uCapacity;
    // Shrinking drops the quads at the end, so the total stays within the capacity.
    m_uTotalQuads = std::min(m_uTotalQuads, newCapacity);
    m_uCapacity = newCapacity;

    // Each pointer is replaced only when its block was moved, so afterwards both point at live
    // blocks (new or old) and a failure frees each block exactly once.
    bool ok = true;
    if (newCapacity == 0) {
        std::free(m_pQuads);
        std::free(m_pIndices);
        m_pQuads = nullptr;
        m_pIndices = nullptr;
    } else {
        auto* quads =
            static_cast<ccV3F_C4B_T2F_Quad*>(m_pQuads ? std::realloc(m_pQuads, newCapacity * kQuadBytes)
                                                      : std::calloc(newCapacity, kQuadBytes));
        if (quads) {
            if (m_pQuads && newCapacity > oldCapacity) {
                // realloc leaves the added memory undefined. Growing from 4 to 8 clears quads 4 to
                // 7, which mapBuffers uploads along with the rest.
                std::memset(quads + oldCapacity, 0, (newCapacity - oldCapacity) * kQuadBytes);
            }
            m_pQuads = quads;
        }
        auto* indices =
            static_cast<GLushort*>(m_pIndices ? std::realloc(m_pIndices, newCapacity * kIndexBytesPerQuad)
                                              : std::calloc(newCapacity, kIndexBytesPerQuad));
        if (indices) {
            if (m_pIndices && newCapacity > oldCapacity) {
                std::memset(indices + oldCapacity * 6, 0, (newCapacity - oldCapacity) * kIndexBytesPerQuad);
            }
            m_pIndices = indices;
        }
        ok = quads && indices;
    }

    if (!ok) {
        std::free(m_pQuads);
        std::free(m_pIndices);
        m_pQuads = nullptr;
        m_pIndices = nullptr;
        // A capacity of 0 makes each later draw return early, and a later resize can allocate
        // afresh because both pointers are null.
        m_uCapacity = 0;
        m_uTotalQuads = 0;
        return false;
    }
    // The indices must be complete before mapBuffers copies them to GL.
    setupIndices();
    mapBuffers();
    m_bDirty = true;
    return true;
}

void CCTextureAtlas::drawQuads()
{
    drawNumberOfQuads(m_uTotalQuads, 0);
}

void CCTextureAtlas::drawNumberOfQuads(unsigned int count, unsigned int start)
{
    // Rejecting a start beyond the capacity also keeps the subtraction below from wrapping. With
    // capacity 100, start 90 and count 20, 10 quads are drawn.
    if (count == 0 || start >= m_uCapacity) return;
    // Never beyond the arrays: the vertex buffer holds at most the capacity.
    count = std::min(count, m_uCapacity - start);
    ccGLBindTexture2D(m_pTexture ? m_pTexture->getName() : 0);

    // A clean buffer may still hold fewer current quads than this draw: an earlier draw of
    // fewer quads uploaded only those.
    if (m_bDirty || start + count > m_uBufferedQuads) {
        // Every quad up to the last one drawn, in one call, into the storage the buffer got at
        // its capacity: new storage each frame would cost an allocation, a clear and fresh
        // pages for every upload of a large batch.
        const auto bytes = static_cast<GLsizeiptr>((start + count) * kQuadBytes);
        glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, m_pQuads);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        // Recorded even when lower than before, because quads past this point may have changed in
        // memory without being uploaded.
        m_uBufferedQuads = start + count;
        m_bDirty = false;
    }

    ccGLBindVAO(m_uVAOname);
    // The last argument is a byte offset into the bound index buffer, not a pointer: start 10
    // gives 120.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT,
                   reinterpret_cast<const GLvoid*>(static_cast<uintptr_t>(start) * kIndexBytesPerQuad));
    ++g_uNumberOfDraws;
}
