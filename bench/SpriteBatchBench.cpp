// Moving, blended sprites of one texture drawn through sprite batch nodes, beside the same quads
// drawn straight through GL with one draw call per frame. Headless: SDL's offscreen driver.
// Full frames (with glFinish) are bound by the software rasteriser's fill rate; the CPU time per
// frame (visit, quad updates, submission) and the 2 x 2 runs show the engine's own overhead.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/CCArray.h"
#include "core/CCPoolManager.h"
#include "core/math/kmGLMatrix.h"
#include "core/math/kmMat4.h"
#include "core/shaders/CCShaderCache.h"
#include "core/shaders/ccGLStateCache.h"
#include "core/textures/CCTexture2D.h"
#include "platform/CCGL.h"
#include "scene/CCNode.h"
#include "scene/CCSprite.h"
#include "scene/CCSpriteBatchNode.h"

#include "BenchGL.h"

namespace {

constexpr int kViewSize = benchgl::kWindowSize;
// The largest sprite side; positions keep every sprite of that size inside the view.
constexpr int kSpriteSize = 32;

using Clock = std::chrono::steady_clock;

// Where sprite i stands in a frame: every sprite moves every frame, the same way on both sides.
CCPoint positionOf(unsigned int i, unsigned int frame)
{
    const unsigned int span = kViewSize - kSpriteSize;
    return CCPoint(static_cast<float>((i * 37 + frame * 3) % span + kSpriteSize / 2),
                   static_cast<float>((i * 91 + frame * 2) % span + kSpriteSize / 2));
}

// A half-transparent texture, so every sprite blends.
CCTexture2D* spriteTexture(int side)
{
    std::vector<unsigned char> pixels(static_cast<size_t>(side) * side * 4);
    for (size_t p = 0; p < pixels.size(); p += 4) {
        pixels[p] = 200;
        pixels[p + 1] = static_cast<unsigned char>(p % 256);
        pixels[p + 2] = 60;
        pixels[p + 3] = 128;
    }
    auto* texture = new CCTexture2D();
    texture->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, static_cast<unsigned int>(side),
                          static_cast<unsigned int>(side), CCSize(static_cast<float>(side), static_cast<float>(side)));
    return texture;
}

// The engine side: as many batch nodes as 16-bit indices need, under one parent.
class EngineScene
{
public:
    EngineScene(CCTexture2D* texture, unsigned int count)
    {
        root_ = new CCNode();
        root_->init();
        CCSpriteBatchNode* batch = nullptr;
        for (unsigned int i = 0; i < count; ++i) {
            if (i % CCSpriteBatchNode::kMaxQuads == 0) {
                const unsigned int remaining = count - i;
                batch = CCSpriteBatchNode::create(texture, remaining < CCSpriteBatchNode::kMaxQuads
                                                               ? remaining
                                                               : CCSpriteBatchNode::kMaxQuads);
                root_->addChild(batch);
            }
            auto* sprite = new CCSprite();
            sprite->initWithTexture(texture);
            batch->addChild(sprite);
            sprite->release();
            sprites_.push_back(sprite);
        }
        CCPoolManager::sharedPoolManager()->pop();
    }
    ~EngineScene() { root_->release(); }

    void frame(unsigned int number)
    {
        // The frame before may have freed the matrix stacks (ccGLInvalidateStateCache).
        benchgl::setOrthographicProjection();
        for (unsigned int i = 0; i < sprites_.size(); ++i) sprites_[i]->setPosition(positionOf(i, number));
        kmGLPushMatrix();
        root_->visit();
        kmGLPopMatrix();
    }

private:
    CCNode* root_ = nullptr;
    std::vector<CCSprite*> sprites_;
};

// The baseline: the same quads written into one vertex buffer and drawn with one call.
class RawGLScene
{
public:
    RawGLScene(CCTexture2D* texture, unsigned int count, int side) : texture_(texture), count_(count), side_(side)
    {
        program_ = benchgl::makeTexturedColourProgram(&mvpLocation_);
        glGenBuffers(1, &buffer_);
        vertices_.resize(static_cast<size_t>(count) * 6);
    }

    ~RawGLScene()
    {
        glDeleteBuffers(1, &buffer_);
        glDeleteProgram(program_);
        ccGLInvalidateStateCache();
    }

    void frame(unsigned int number)
    {
        benchgl::setOrthographicProjection();
        const ccColor4B white = {255, 255, 255, 255};
        const float half = static_cast<float>(side_) / 2.0f;
        for (unsigned int i = 0; i < count_; ++i) {
            const CCPoint p = positionOf(i, number);
            const ccV3F_C4B_T2F bl = {{p.x - half, p.y - half, 0}, white, {0, 1}};
            const ccV3F_C4B_T2F br = {{p.x + half, p.y - half, 0}, white, {1, 1}};
            const ccV3F_C4B_T2F tl = {{p.x - half, p.y + half, 0}, white, {0, 0}};
            const ccV3F_C4B_T2F tr = {{p.x + half, p.y + half, 0}, white, {1, 0}};
            ccV3F_C4B_T2F* v = &vertices_[static_cast<size_t>(i) * 6];
            v[0] = tl;
            v[1] = bl;
            v[2] = tr;
            v[3] = br;
            v[4] = tr;
            v[5] = bl;
        }

        // Attribute switches below must not land in an atlas's vertex array object.
        ccGLBindVAO(0);
        glUseProgram(program_);
        kmMat4 projection;
        kmGLGetMatrix(KM_GL_PROJECTION, &projection);
        glUniformMatrix4fv(mvpLocation_, 1, GL_FALSE, projection.mat);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture_->getName());

        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(ccV3F_C4B_T2F)),
                     vertices_.data(), GL_STREAM_DRAW);
        constexpr GLsizei stride = sizeof(ccV3F_C4B_T2F);
        for (GLuint attribute = 0; attribute < 3; ++attribute) glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(12));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(16));
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        // The engine's state cache must not trust what it last set.
        ccGLInvalidateStateCache();
    }

private:
    CCTexture2D* texture_;
    unsigned int count_;
    int side_;
    GLuint program_ = 0;
    GLint mvpLocation_ = -1;
    GLuint buffer_ = 0;
    std::vector<ccV3F_C4B_T2F> vertices_;
};

struct FrameTimes
{
    // Clear, visit or quad writes, and submission.
    double cpu = 0;
    // The same until the rasteriser has finished.
    double full = 0;
};

template <typename Scene>
FrameTimes timeFrame(Scene& scene, unsigned int number)
{
    const Clock::time_point start = Clock::now();
    glClear(GL_COLOR_BUFFER_BIT);
    scene.frame(number);
    const Clock::time_point submitted = Clock::now();
    glFinish();
    const Clock::time_point finished = Clock::now();
    return {std::chrono::duration<double>(submitted - start).count(),
            std::chrono::duration<double>(finished - start).count()};
}

// Whether the frame just drawn shows sprites i at their places: the first and the last sprite's
// centres are lit (the clear colour is black; a sprite adds at least half of red 200).
bool showsSprites(unsigned int count, unsigned int frame)
{
    for (const unsigned int i : {0u, count - 1}) {
        const CCPoint p = positionOf(i, frame);
        unsigned char pixel[4] = {};
        glReadPixels(static_cast<GLint>(p.x), static_cast<GLint>(p.y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        if (pixel[0] < 90) return false;
    }
    return true;
}

// Each iteration draws one engine frame and one baseline frame of the same sprites; the
// benchmark's own time is the engine's full frame, and the counters give both sides' rates,
// CPU times and ratios. Arguments: sprites, sprite side in pixels.
void BM_SpriteBatchVersusRawGL(benchmark::State& state)
{
    benchgl::window().makeCurrent();
    const auto count = static_cast<unsigned int>(state.range(0));
    const auto side = static_cast<int>(state.range(1));
    CCTexture2D* texture = spriteTexture(side);
    {
        EngineScene engine(texture, count);
        RawGLScene raw(texture, count, side);
        // Warm up: first draws compile shader variants and size buffers.
        for (unsigned int f = 0; f < 3; ++f) {
            timeFrame(engine, f);
            timeFrame(raw, f);
        }

        FrameTimes engineTotal;
        FrameTimes rawTotal;
        unsigned int blankEngineFrames = 0;
        unsigned int blankRawFrames = 0;
        unsigned int frame = 3;
        for (auto _ : state) {
            const FrameTimes engineFrame = timeFrame(engine, frame);
            // Checked outside the timed parts: a frame that drew nothing must not count.
            if (!showsSprites(count, frame)) ++blankEngineFrames;
            const FrameTimes rawFrame = timeFrame(raw, frame);
            if (!showsSprites(count, frame)) ++blankRawFrames;
            engineTotal.cpu += engineFrame.cpu;
            engineTotal.full += engineFrame.full;
            rawTotal.cpu += rawFrame.cpu;
            rawTotal.full += rawFrame.full;
            state.SetIterationTime(engineFrame.full);
            ++frame;
        }

        if (blankEngineFrames > 0 || blankRawFrames > 0) {
            const std::string message = std::to_string(blankEngineFrames) + " engine and " +
                                        std::to_string(blankRawFrames) + " raw GL frames drew no sprites";
            state.SkipWithError(message.c_str());
        } else {
            const double frames = static_cast<double>(state.iterations());
            const double engineRate = count * frames / engineTotal.full;
            const double rawRate = count * frames / rawTotal.full;
            state.counters["engine_sprites_per_s"] = engineRate;
            state.counters["raw_gl_sprites_per_s"] = rawRate;
            state.counters["engine_to_raw_gl"] = engineRate / rawRate;
            state.counters["engine_cpu_us_per_frame"] = engineTotal.cpu / frames * 1e6;
            state.counters["raw_gl_cpu_us_per_frame"] = rawTotal.cpu / frames * 1e6;
            state.counters["cpu_engine_to_raw_gl"] = engineTotal.cpu / rawTotal.cpu;
        }
    }
    texture->release();
}
BENCHMARK(BM_SpriteBatchVersusRawGL)
    ->ArgNames({"sprites", "side"})
    ->Args({1000, kSpriteSize})
    ->Args({5000, kSpriteSize})
    ->Args({20000, kSpriteSize})
    // Fill costs next to nothing: what is left is the per-sprite work of each side.
    ->Args({1000, 2})
    ->Args({20000, 2})
    // Three seconds of frames: the ratios of half-second runs spread by a few per cent from run to run.
    ->MinTime(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
