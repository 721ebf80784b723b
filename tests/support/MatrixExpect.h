#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "core/math/kmMat4.h"

// Builds a matrix from 16 elements in storage (column-major) order.
inline kmMat4 makeMat4(std::initializer_list<float> elements)
{
    kmMat4 m{};
    int i = 0;
    for (float e : elements) m.mat[i++] = e;
    return m;
}

inline kmMat4 identityMat4()
{
    kmMat4 m;
    kmMat4Identity(&m);
    return m;
}

// Element-wise comparison within tolerance, naming the first element that differs.
inline testing::AssertionResult mat4Near(const kmMat4& actual, const kmMat4& expected,
                                         float tolerance = 1e-5f)
{
    for (int i = 0; i < 16; ++i) {
        const float diff = actual.mat[i] - expected.mat[i];
        if (!(diff <= tolerance && diff >= -tolerance)) {
            return testing::AssertionFailure()
                   << "element " << i << " is " << actual.mat[i] << ", expected " << expected.mat[i];
        }
    }
    return testing::AssertionSuccess();
}
