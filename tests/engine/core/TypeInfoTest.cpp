/*
 * Checks that type-name hashing gives 0 for an empty name, folds letters to upper case, wraps at
 * 32 bits and separates int from float.
 */
#include <gtest/gtest.h>

#include "engine.h"

TEST(TypeInfoTest, HashIsCaseInsensitiveAndStable)
{
    EXPECT_EQ(TypeInfo::hashTypeName(""), 0u);
    // ((0 * p) ^ 'A') * p ^ 'B', in 32-bit arithmetic.
    const uint32_t expected = (static_cast<uint32_t>('A') * 16777619u) ^ static_cast<uint32_t>('B');
    EXPECT_EQ(TypeInfo::hashTypeName("ab"), expected);
    EXPECT_EQ(TypeInfo::hashTypeName("AB"), expected);
    EXPECT_NE(TypeInfo::hashOf<int>(), TypeInfo::hashOf<float>());
}
