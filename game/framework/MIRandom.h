#pragma once

#include <functional>

// The uniform random number of the effects and layouts: rand() / 2^31, in [0, 1). Tests put a
// source of their own in its place.
namespace MIRandom {

float unit();
// A source returning numbers in [0, 1); an empty function restores rand().
void setSource(std::function<float()> source);

}  // namespace MIRandom
