#include <benchmark/benchmark.h>

#include <cmath>

#include "core/math/kmGLMatrix.h"
#include "core/math/kmMat4.h"

namespace {

// The baseline: the textbook column-major product, out = a x b.
void naiveMultiply(kmMat4* out, const kmMat4& a, const kmMat4& b)
{
    kmMat4 product;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.mat[k * 4 + row] * b.mat[column * 4 + k];
            product.mat[column * 4 + row] = sum;
        }
    }
    *out = product;
}

bool nearlyEqual(const kmMat4& a, const kmMat4& b)
{
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(a.mat[i] - b.mat[i]) > 1e-4f * (1 + std::fabs(b.mat[i]))) return false;
    }
    return true;
}

void operands(kmMat4* a, kmMat4* b)
{
    kmMat4Translation(a, 1, 2, 3);
    // A pure translation keeps the repeated product finite.
    kmMat4Translation(b, 0.5f, 0.25f, 0);
}

// Timed multiplies of a by b, after checking once that the product is right; afterwards the
// accumulated translation shows every multiply ran.
template <typename Multiply>
void timeMultiplies(benchmark::State& state, Multiply multiply)
{
    kmMat4 a;
    kmMat4 b;
    operands(&a, &b);
    kmMat4 once;
    kmMat4 expected;
    multiply(&once, a, b);
    naiveMultiply(&expected, a, b);
    if (!nearlyEqual(once, expected)) {
        state.SkipWithError("the product is wrong");
        return;
    }
    const float startX = a.mat[12];
    for (auto _ : state) {
        multiply(&a, a, b);
        benchmark::DoNotOptimize(a);
    }
    if (state.iterations() > 0 && !(a.mat[12] > startX)) state.SkipWithError("the multiplies did not accumulate");
}

}  // namespace

// One multiply per visited node per frame.
static void BM_kmMat4Multiply(benchmark::State& state)
{
    timeMultiplies(state, [](kmMat4* out, const kmMat4& a, const kmMat4& b) { kmMat4Multiply(out, &a, &b); });
}
BENCHMARK(BM_kmMat4Multiply);

static void BM_NaiveMat4Multiply(benchmark::State& state)
{
    timeMultiplies(state, naiveMultiply);
}
BENCHMARK(BM_NaiveMat4Multiply);

// What a node's visit does to the model-view stack, beside the bare multiply it wraps.
static void BM_kmGLPushTransformPop(benchmark::State& state)
{
    kmMat4 nodeTransform;
    kmMat4Translation(&nodeTransform, 3, 4, 0);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    kmGLPushMatrix();
    kmGLMultMatrix(&nodeTransform);
    kmMat4 top;
    kmGLGetMatrix(KM_GL_MODELVIEW, &top);
    kmGLPopMatrix();
    const bool transformed = nearlyEqual(top, nodeTransform);
    for (auto _ : state) {
        kmGLPushMatrix();
        kmGLMultMatrix(&nodeTransform);
        kmGLPopMatrix();
    }
    kmMat4 after;
    kmGLGetMatrix(KM_GL_MODELVIEW, &after);
    kmMat4 identity;
    kmMat4Identity(&identity);
    kmGLFreeAll();
    if (!transformed) state.SkipWithError("the pushed matrix did not take the transform");
    if (!nearlyEqual(after, identity)) state.SkipWithError("the pops did not restore the stack");
}
BENCHMARK(BM_kmGLPushTransformPop);
