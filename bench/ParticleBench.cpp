// A particle system's update and draw (quads written, uploaded and drawn with one call) beside the
// same quads drawn straight through GL with one upload and one draw call per frame. Headless:
// SDL's offscreen driver.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "core/CCConfiguration.h"
#include "core/CCPoolManager.h"
#include "core/math/kmGLMatrix.h"
#include "core/math/kmMat4.h"
#include "core/shaders/ccGLStateCache.h"
#include "core/textures/CCTexture2D.h"
#include "platform/CCGL.h"
#include "scene/particles/CCParticleSystemQuad.h"

#include "BenchGL.h"

namespace {

constexpr int kViewSize = benchgl::kWindowSize;
constexpr float kFrameSeconds = 1.0f / 60;

using Clock = std::chrono::steady_clock;

// A soft white dot with straight alpha.
CCTexture2D* particleTexture()
{
    constexpr int kSide = 8;
    std::vector<unsigned char> pixels(kSide * kSide * 4, 255);
    for (int i = 0; i < kSide * kSide; ++i) {
        const int dx = i % kSide - kSide / 2;
        const int dy = i / kSide - kSide / 2;
        pixels[i * 4 + 3] = static_cast<unsigned char>(dx * dx + dy * dy < 12 ? 255 : 96);
    }
    auto* texture = new CCTexture2D();
    texture->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, kSide, kSide, CCSize(kSide, kSide));
    return texture;
}

// Every particle lives for the whole run and drifts slowly, half of them turned. Without gravity and
// at a twentieth of a point a second at most, a run of any length keeps them in the view: with a
// pull downwards, a run of a few seconds dropped every particle out of it.
class ParticleSource : public CCParticleSystemQuad
{
public:
    ParticleSource(CCTexture2D* texture, unsigned int count)
    {
        initWithTotalParticles(count);
        setTexture(texture);
        setPosition(CCPoint(kViewSize / 2.0f, kViewSize / 2.0f));
        setPosVar(CCPoint(kViewSize * 0.45f, kViewSize * 0.45f));
        setDuration(kCCParticleDurationInfinity);
        setLife(1e6f);
        // Fills the system in its first update.
        setEmissionRate(static_cast<float>(count) * 1000.0f);
        setSpeed(0.025f);
        setSpeedVar(0.025f);
        setAngleVar(180);
        setGravity(CCPoint(0, 0));
        setStartSize(6);
        setStartSizeVar(2);
        setEndSize(kCCParticleStartSizeEqualToEndSize);
        setStartSpin(0);
        setStartSpinVar(90);
        setEndSpin(180);
        setStartColor({1.0f, 0.6f, 0.2f, 0.8f});
        setStartColorVar({0, 0.3f, 0.2f, 0.2f});
        setEndColor({0.2f, 0.4f, 1.0f, 0.5f});
    }

    const ccV3F_C4B_T2F_Quad* quads() const { return m_pQuads; }
    unsigned int quadsWritten() const { return m_uParticleIdx; }
};

class EngineScene
{
public:
    EngineScene(CCTexture2D* texture, unsigned int count) : system_(new ParticleSource(texture, count)) {}
    ~EngineScene()
    {
        // The scheduler holds the system until its update is unscheduled.
        system_->cleanup();
        system_->release();
    }

    void frame()
    {
        system_->update(kFrameSeconds);
        kmGLPushMatrix();
        system_->visit();
        kmGLPopMatrix();
    }

    ParticleSource& system() { return *system_; }

private:
    ParticleSource* system_;
};

// The baseline: the quads of the engine's last frame uploaded whole and drawn with one indexed call
// through a program of its own; no simulation. It takes each engine frame's quads, outside its own
// timing: drawing the same stale quads every frame ran about 4 % faster in the driver than drawing
// freshly written ones, which no animation gets.
class RawGLScene
{
public:
    RawGLScene(CCTexture2D* texture, const ccV3F_C4B_T2F_Quad* quads, unsigned int count, CCPoint origin)
        : texture_(texture), quads_(quads, quads + count), origin_(origin)
    {
        program_ = benchgl::makeTexturedColourProgram(&mvpLocation_);

        std::vector<GLushort> indices;
        for (unsigned int i = 0; i < count; ++i) {
            const auto first = static_cast<GLushort>(i * 4);
            for (int offset : {0, 1, 2, 3, 2, 1}) indices.push_back(static_cast<GLushort>(first + offset));
        }
        glGenBuffers(2, buffers_);
        // An element buffer binding lands in the bound vertex array object: not the system's.
        ccGLBindVAO(0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                     indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads_.size() * sizeof(ccV3F_C4B_T2F_Quad)), nullptr,
                     GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }

    ~RawGLScene()
    {
        glDeleteBuffers(2, buffers_);
        glDeleteProgram(program_);
        ccGLInvalidateStateCache();
        benchgl::setOrthographicProjection();
    }

    void takeQuads(const ccV3F_C4B_T2F_Quad* quads) { std::copy_n(quads, quads_.size(), quads_.begin()); }

    void frame()
    {
        // Attribute switches below must not land in the system's vertex array object.
        ccGLBindVAO(0);
        glUseProgram(program_);
        kmMat4 projection;
        kmGLGetMatrix(KM_GL_PROJECTION, &projection);
        // The quads are in the emitter's space.
        kmMat4 translation;
        kmMat4Translation(&translation, origin_.x, origin_.y, 0);
        kmMat4 mvp;
        kmMat4Multiply(&mvp, &projection, &translation);
        glUniformMatrix4fv(mvpLocation_, 1, GL_FALSE, mvp.mat);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture_->getName());

        glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(quads_.size() * sizeof(ccV3F_C4B_T2F_Quad)),
                        quads_.data());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
        constexpr GLsizei stride = sizeof(ccV3F_C4B_T2F);
        for (GLuint attribute = 0; attribute < 3; ++attribute) glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(12));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(16));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads_.size() * 6), GL_UNSIGNED_SHORT, nullptr);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        // The engine's state cache must not trust what it last set; invalidating it also drops
        // the matrix stacks, so the projection is set again.
        ccGLInvalidateStateCache();
        benchgl::setOrthographicProjection();
    }

private:
    CCTexture2D* texture_;
    std::vector<ccV3F_C4B_T2F_Quad> quads_;
    CCPoint origin_;
    GLuint program_ = 0;
    GLint mvpLocation_ = -1;
    GLuint buffers_[2] = {0, 0};
};

template <typename Scene>
double timeFrame(Scene& scene)
{
    const Clock::time_point start = Clock::now();
    glClear(GL_COLOR_BUFFER_BIT);
    scene.frame();
    // Count the rendering too, not only the submission.
    glFinish();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Pixels of the view that a frame left other than the clear colour.
template <typename Scene>
size_t litPixels(Scene& scene)
{
    glClear(GL_COLOR_BUFFER_BIT);
    scene.frame();
    std::vector<unsigned char> pixels(static_cast<size_t>(kViewSize) * kViewSize * 4);
    glReadPixels(0, 0, kViewSize, kViewSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    size_t lit = 0;
    for (size_t p = 0; p < pixels.size(); p += 4) {
        if (pixels[p] != 0 || pixels[p + 1] != 0 || pixels[p + 2] != 0) ++lit;
    }
    return lit;
}

// Each iteration runs one engine frame (update and draw) and one baseline frame; the benchmark's
// own time is the engine's, and the counters give both rates and their ratio.
void BM_ParticleQuadsVersusRawGL(benchmark::State& state)
{
    benchgl::window().makeCurrent();
    // Textures are refused beyond the maximum size the driver reports.
    CCConfiguration::sharedConfiguration()->gatherGPUInfo();
    glClearColor(0, 0, 0, 1);
    const auto count = static_cast<unsigned int>(state.range(0));
    CCTexture2D* texture = particleTexture();
    {
        EngineScene engine(texture, count);
        // After the first node: making the director sets the matrix stacks up afresh.
        benchgl::setOrthographicProjection();
        // Fills the system; the first draws compile shader variants.
        for (int f = 0; f < 3; ++f) timeFrame(engine);
        const unsigned int live = engine.system().getParticleCount();
        RawGLScene raw(texture, engine.system().quads(), engine.system().quadsWritten(),
                       engine.system().getPosition());
        for (int f = 0; f < 3; ++f) timeFrame(raw);

        double engineSeconds = 0;
        double rawSeconds = 0;
        for (auto _ : state) {
            const double engineFrame = timeFrame(engine);
            raw.takeQuads(engine.system().quads());
            rawSeconds += timeFrame(raw);
            engineSeconds += engineFrame;
            state.SetIterationTime(engineFrame);
        }

        // Outside the timed part: both sides drew the particles.
        const size_t engineLit = litPixels(engine);
        const size_t rawLit = litPixels(raw);
        // Thousands of particles of about 6 x 6 points cover far more than this.
        const size_t expected = 2000;
        if (live != count || engine.system().getParticleCount() != count ||
            engine.system().quadsWritten() != count) {
            state.SkipWithError("the system did not keep every particle alive");
        } else if (engineLit < expected || rawLit < expected) {
            char message[128];
            std::snprintf(message, sizeof(message), "too few pixels drawn: engine %zu, raw GL %zu", engineLit,
                          rawLit);
            state.SkipWithError(message);
        } else {
            const double frames = static_cast<double>(state.iterations());
            const double engineRate = count * frames / engineSeconds;
            const double rawRate = count * frames / rawSeconds;
            state.counters["engine_particles_per_s"] = engineRate;
            state.counters["raw_gl_particles_per_s"] = rawRate;
            state.counters["engine_to_raw_gl"] = engineRate / rawRate;
            state.counters["lit_pixels"] = static_cast<double>(engineLit);
        }
    }
    texture->release();
    CCPoolManager::sharedPoolManager()->pop();
}
// Three seconds of frames: the ratio of half-second runs spread by a few per cent from run to run.
BENCHMARK(BM_ParticleQuadsVersusRawGL)
    ->Arg(1000)
    ->Arg(10000)
    ->MinTime(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
