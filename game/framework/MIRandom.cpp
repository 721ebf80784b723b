/*
 * Draws effect and layout numbers from a replaceable function, or from rand() while that function
 * is empty.
 */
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
    if (source()) return source()();
    // For example, a rand() of 1073741824 gives 0.5.
    return static_cast<float>(static_cast<double>(std::rand()) / 2147483648.0);
}

void setSource(std::function<float()> newSource)
{
    source() = std::move(newSource);
}

}  // namespace MIRandom
