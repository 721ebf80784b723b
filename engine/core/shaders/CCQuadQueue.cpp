#include "core/shaders/CCQuadQueue.h"

#include <cstddef>
#include <cstring>

#include "core/CCDirector.h"
#include "core/math/kmGLMatrix.h"
#include "core/shaders/CCGLProgram.h"
#include "core/shaders/ccGLStateCache.h"

unsigned int CCQuadQueue::s_count = 0;
unsigned int CCQuadQueue::s_visitDepth = 0;

namespace {

// Two triangles a quad; the vertex array stays in client memory as the sprites' always has.
constexpr unsigned int kQueueVerticesPerQuad = 6;
// Enough for any screen; a longer run is drawn in pieces.
constexpr unsigned int kQueueMaxQuads = 4096;

struct QueuedQuads
{
    CCGLProgram* program = nullptr;
    GLuint texture = 0;
    GLenum blendSrc = 0;
    GLenum blendDst = 0;
    uint32_t serverState = 0;
    kmMat4 projection{};
    std::vector<ccV3F_C4B_T2F> vertices;
};

QueuedQuads& queuedQuads()
{
    static QueuedQuads* state = new QueuedQuads();
    return *state;
}

bool affineModelView(const kmMat4& m)
{
    return m.mat[3] == 0 && m.mat[7] == 0 && m.mat[11] == 0 && m.mat[15] == 1;
}

ccV3F_C4B_T2F toEyeSpace(const kmMat4& m, const ccV3F_C4B_T2F& in)
{
    ccV3F_C4B_T2F out = in;
    const float x = in.vertices.x;
    const float y = in.vertices.y;
    const float z = in.vertices.z;
    out.vertices.x = m.mat[0] * x + m.mat[4] * y + m.mat[8] * z + m.mat[12];
    out.vertices.y = m.mat[1] * x + m.mat[5] * y + m.mat[9] * z + m.mat[13];
    out.vertices.z = m.mat[2] * x + m.mat[6] * y + m.mat[10] * z + m.mat[14];
    return out;
}

}  // namespace

bool CCQuadQueue::add(CCGLProgram* program, GLuint texture, GLenum blendSrc, GLenum blendDst,
                      uint32_t serverState, const ccV3F_C4B_T2F_Quad& quad)
{
    if (program == nullptr || !program->drawsFromEyeSpace()) return false;
    kmMat4 modelView;
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelView);
    if (!affineModelView(modelView)) return false;
    kmMat4 projection;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);

    QueuedQuads& q = queuedQuads();
    if (s_count > 0 && (q.program != program || q.texture != texture || q.blendSrc != blendSrc ||
                        q.blendDst != blendDst || q.serverState != serverState ||
                        std::memcmp(q.projection.mat, projection.mat, sizeof(projection.mat)) != 0 ||
                        s_count == kQueueMaxQuads)) {
        drawQueued();
    }
    if (s_count == 0) {
        q.program = program;
        q.texture = texture;
        q.blendSrc = blendSrc;
        q.blendDst = blendDst;
        q.serverState = serverState;
        q.projection = projection;
        q.vertices.clear();
    }
    // Strip order tl, bl, tr, br as two triangles.
    const ccV3F_C4B_T2F tl = toEyeSpace(modelView, quad.tl);
    const ccV3F_C4B_T2F bl = toEyeSpace(modelView, quad.bl);
    const ccV3F_C4B_T2F tr = toEyeSpace(modelView, quad.tr);
    const ccV3F_C4B_T2F br = toEyeSpace(modelView, quad.br);
    q.vertices.insert(q.vertices.end(), {tl, bl, tr, bl, tr, br});
    ++s_count;
    if (s_visitDepth == 0) drawQueued();
    return true;
}

void CCQuadQueue::drawQueued()
{
    // Emptied first: the state calls below would otherwise send the queue again.
    const auto count = static_cast<GLsizei>(s_count * kQueueVerticesPerQuad);
    s_count = 0;
    QueuedQuads& q = queuedQuads();

    ccGLEnable(q.serverState);
    q.program->use();
    kmMat4 identity;
    kmMat4Identity(&identity);
    q.program->setUniformsForBuiltins(q.projection, identity);
    ccGLBlendFunc(q.blendSrc, q.blendDst);
    if (q.texture != 0) {
        ccGLBindTexture2D(q.texture);
        ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    } else {
        ccGLBindTexture2D(0);
        ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_Color);
    }
    const auto* first = reinterpret_cast<const char*>(q.vertices.data());
    constexpr GLsizei stride = sizeof(ccV3F_C4B_T2F);
    glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride,
                          first + offsetof(ccV3F_C4B_T2F, vertices));
    if (q.texture != 0) {
        glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                              first + offsetof(ccV3F_C4B_T2F, texCoords));
    }
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          first + offsetof(ccV3F_C4B_T2F, colors));
    glDrawArrays(GL_TRIANGLES, 0, count);
    ++g_uNumberOfDraws;
}
