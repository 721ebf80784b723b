#include "core/shaders/CCQuadQueue.h"

#include <algorithm>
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
// Runs of different state kept apart before the queue is drawn; looking back further costs more
// than the draws it could save.
constexpr size_t kQueueMaxRuns = 32;
// Quads a new one is compared with on its way back through the runs: a long list of labels must
// not cost a comparison with every quad before it.
constexpr size_t kQueueScanBudget = 256;

// A quad's extent in eye space.
struct Extent
{
    float minX = 0;
    float minY = 0;
    float maxX = 0;
    float maxY = 0;
    float minZ = 0;
    float maxZ = 0;

    bool reaches(const Extent& other) const
    {
        return minX <= other.maxX && other.minX <= maxX && minY <= other.maxY && other.minY <= maxY;
    }
    void grow(const Extent& other)
    {
        minX = std::min(minX, other.minX);
        minY = std::min(minY, other.minY);
        maxX = std::max(maxX, other.maxX);
        maxY = std::max(maxY, other.maxY);
        minZ = std::min(minZ, other.minZ);
        maxZ = std::max(maxZ, other.maxZ);
    }
    // Under a perspective, extents apart in x and y are apart on screen only on one plane.
    bool onPlaneOf(const Extent& other) const
    {
        return minZ == maxZ && other.minZ == other.maxZ && minZ == other.minZ;
    }
};

// Quads of one state, drawn as one; the extent of each and of them all.
struct QueuedRun
{
    CCGLProgram* program = nullptr;
    GLuint texture = 0;
    GLenum blendSrc = 0;
    GLenum blendDst = 0;
    uint32_t serverState = 0;
    kmMat4 projection{};
    std::vector<ccV3F_C4B_T2F> vertices;
    std::vector<Extent> extents;
    Extent all;

    // Whether any quad of the run reaches the extent; taken as yes once the budget of quads looked
    // at is spent, which only keeps the new quad later than it could go.
    bool reaches(const Extent& extent, size_t& budget) const
    {
        if (!all.reaches(extent)) return false;
        for (const Extent& each : extents) {
            if (budget == 0) return true;
            --budget;
            if (each.reaches(extent)) return true;
        }
        return false;
    }
    bool sameState(CCGLProgram* p, GLuint t, GLenum src, GLenum dst, uint32_t state) const
    {
        return program == p && texture == t && blendSrc == src && blendDst == dst && serverState == state;
    }
};

struct QueuedQuads
{
    // Runs in drawing order; the first `used` are live, the rest keep their buffers.
    std::vector<QueuedRun> runs;
    size_t used = 0;
};

QueuedQuads& queuedQuads()
{
    static QueuedQuads* state = new QueuedQuads();
    return *state;
}

bool affine(const kmMat4& m)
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

bool sameProjection(const kmMat4& a, const kmMat4& b)
{
    return std::memcmp(a.mat, b.mat, sizeof(a.mat)) == 0;
}

void drawRun(const QueuedRun& run)
{
    const auto count = static_cast<GLsizei>(run.vertices.size());
    ccGLEnable(run.serverState);
    run.program->use();
    kmMat4 identity;
    kmMat4Identity(&identity);
    run.program->setUniformsForBuiltins(run.projection, identity);
    ccGLBlendFunc(run.blendSrc, run.blendDst);
    if (run.texture != 0) {
        ccGLBindTexture2D(run.texture);
        ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    } else {
        ccGLBindTexture2D(0);
        ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_Color);
    }
    const auto* first = reinterpret_cast<const char*>(run.vertices.data());
    constexpr GLsizei stride = sizeof(ccV3F_C4B_T2F);
    glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride,
                          first + offsetof(ccV3F_C4B_T2F, vertices));
    if (run.texture != 0) {
        glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                              first + offsetof(ccV3F_C4B_T2F, texCoords));
    }
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          first + offsetof(ccV3F_C4B_T2F, colors));
    glDrawArrays(GL_TRIANGLES, 0, count);
    ++g_uNumberOfDraws;
}

}  // namespace

bool CCQuadQueue::add(CCGLProgram* program, GLuint texture, GLenum blendSrc, GLenum blendDst,
                      uint32_t serverState, const ccV3F_C4B_T2F_Quad& quad)
{
    if (program == nullptr || !program->drawsFromEyeSpace()) return false;
    kmMat4 modelView;
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelView);
    if (!affine(modelView)) return false;
    kmMat4 projection;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    if (s_count == kQueueMaxQuads) drawQueued();

    // Strip order tl, bl, tr, br as two triangles.
    const ccV3F_C4B_T2F tl = toEyeSpace(modelView, quad.tl);
    const ccV3F_C4B_T2F bl = toEyeSpace(modelView, quad.bl);
    const ccV3F_C4B_T2F tr = toEyeSpace(modelView, quad.tr);
    const ccV3F_C4B_T2F br = toEyeSpace(modelView, quad.br);
    const Extent extent{std::min({tl.vertices.x, bl.vertices.x, tr.vertices.x, br.vertices.x}),
                        std::min({tl.vertices.y, bl.vertices.y, tr.vertices.y, br.vertices.y}),
                        std::max({tl.vertices.x, bl.vertices.x, tr.vertices.x, br.vertices.x}),
                        std::max({tl.vertices.y, bl.vertices.y, tr.vertices.y, br.vertices.y}),
                        std::min({tl.vertices.z, bl.vertices.z, tr.vertices.z, br.vertices.z}),
                        std::max({tl.vertices.z, bl.vertices.z, tr.vertices.z, br.vertices.z})};
    const bool flatProjection = affine(projection);

    // A quad of the last run's state joins it: no draw is saved by looking further back. Otherwise
    // the earliest run of its state that nothing queued after it reaches the quad's extent takes
    // it: drawn earlier, it covers no pixel those runs touch, so the picture is the same, and the
    // later runs stay small for the quads still to come. Extents touching count as overlapping.
    QueuedQuads& q = queuedQuads();
    QueuedRun* target = nullptr;
    if (q.used > 0) {
        QueuedRun& last = q.runs[q.used - 1];
        if (last.sameState(program, texture, blendSrc, blendDst, serverState) &&
            sameProjection(last.projection, projection))
            target = &last;
    }
    size_t budget = kQueueScanBudget;
    for (size_t i = target == nullptr ? q.used : 0; i-- > 0;) {
        QueuedRun& run = q.runs[i];
        if (!sameProjection(run.projection, projection)) break;
        if (run.sameState(program, texture, blendSrc, blendDst, serverState)) target = &run;
        if ((!flatProjection && !run.all.onPlaneOf(extent)) || run.reaches(extent, budget)) break;
    }
    if (target == nullptr) {
        if (q.used == kQueueMaxRuns) drawQueued();
        if (q.used == q.runs.size()) q.runs.emplace_back();
        target = &q.runs[q.used++];
        target->program = program;
        target->texture = texture;
        target->blendSrc = blendSrc;
        target->blendDst = blendDst;
        target->serverState = serverState;
        target->projection = projection;
        target->vertices.clear();
        target->extents.clear();
        target->all = extent;
    } else {
        target->all.grow(extent);
    }
    target->extents.push_back(extent);
    target->vertices.insert(target->vertices.end(), {tl, bl, tr, bl, tr, br});
    ++s_count;
    if (s_visitDepth == 0) drawQueued();
    return true;
}

void CCQuadQueue::drawQueued()
{
    // Emptied first: the state calls below would otherwise send the queue again.
    QueuedQuads& q = queuedQuads();
    const size_t used = q.used;
    s_count = 0;
    q.used = 0;
    for (size_t i = 0; i < used; ++i) drawRun(q.runs[i]);
}
