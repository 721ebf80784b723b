#include <benchmark/benchmark.h>

#include "core/math/kmGLMatrix.h"
#include "core/math/kmMat4.h"

// One multiply per visited node per frame.
static void BM_kmMat4Multiply(benchmark::State& state)
{
    kmMat4 a;
    kmMat4 b;
    kmMat4Translation(&a, 1, 2, 3);
    kmMat4Translation(&b, 0.5f, 0.25f, 0);
    b.mat[0] = 1.001f;
    for (auto _ : state) {
        kmMat4Multiply(&a, &a, &b);
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_kmMat4Multiply);

// What a node's visit does to the model-view stack.
static void BM_kmGLPushTransformPop(benchmark::State& state)
{
    kmMat4 nodeTransform;
    kmMat4Translation(&nodeTransform, 3, 4, 0);
    kmGLLoadIdentity();
    for (auto _ : state) {
        kmGLPushMatrix();
        kmGLMultMatrix(&nodeTransform);
        kmGLPopMatrix();
    }
    kmGLFreeAll();
}
BENCHMARK(BM_kmGLPushTransformPop);
