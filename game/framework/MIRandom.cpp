#include "framework/MIRandom.h"

#include <cstdlib>
#include <utility>

namespace {

std::function<float()>& source()
{
    static std::function<float()> current;
    return current;
}

}  // namespace

namespace MIRandom {

float unit()
{
    if (source()) {
        const float value = source()();
        // Keep a test source's stray value within [0, 1) like rand()'s.
        if (!(value >= 0)) return 0;
        return value < 1 ? value : 0.99999994f;
    }
    // The largest values of rand() round up to 1 as a float: they stay below it like a source's.
    const auto value = static_cast<float>(static_cast<double>(std::rand()) / 2147483648.0);
    return value < 1 ? value : 0.99999994f;
}

void setSource(std::function<float()> newSource)
{
    source() = std::move(newSource);
}

}  // namespace MIRandom
