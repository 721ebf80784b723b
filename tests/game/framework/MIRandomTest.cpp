#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/MIRandom.h"

namespace {

// A seed after which the C library's generator gives one of its largest values: divided by 2^31
// it rounds up to 1 as a float.
constexpr unsigned int kSeed = 1223246;
constexpr int kDrawsBefore = 45;

void seedToTheLargestValue()
{
    std::srand(kSeed);
    for (int i = 0; i < kDrawsBefore; ++i) std::rand();
}

// The game draws from the system generator as rand() / 2^31 in float: its largest values give 1,
// which each index drawn from it counts as 0 (the city's soldier pick, the floor's entrance, the
// tiles and shards), so the draw itself must not be moved below 1.
TEST(MIRandomTest, TheGeneratorsLargestValuesDrawOne)
{
    MIRandom::setSource(nullptr);
    seedToTheLargestValue();
    const int raw = std::rand();
    ASSERT_EQ(static_cast<float>(static_cast<double>(raw) / 2147483648.0), 1.0f) << raw;

    seedToTheLargestValue();
    const float drawn = MIRandom::unit();
    // The generator's state as a process starts.
    std::srand(1);
    EXPECT_EQ(drawn, 1.0f);
}

}  // namespace
