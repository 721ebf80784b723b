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

// The game draws from the system generator; the city's soldier pick turns a draw into an index of
// the troop list, so a draw of 1 would read one past its end.
TEST(MIRandomTest, TheGeneratorsLargestValuesStillDrawBelowOne)
{
    MIRandom::setSource(nullptr);
    seedToTheLargestValue();
    const int raw = std::rand();
    ASSERT_EQ(static_cast<float>(static_cast<double>(raw) / 2147483648.0), 1.0f) << raw;

    seedToTheLargestValue();
    const float drawn = MIRandom::unit();
    // The generator's state as a process starts.
    std::srand(1);
    EXPECT_LT(drawn, 1.0f);
    EXPECT_GT(drawn, 0.9999f);
}

}  // namespace
