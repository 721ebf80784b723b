#pragma once

#include <functional>

// The uniform random number of the effects and layouts: rand() / 2^31 as a float, in [0, 1) but for
// rand()'s largest values, which round to 1; an index drawn from it takes 0 for a result of the
// count, as a random pick does. Tests put a source of their own in its place.
namespace MIRandom {

float unit();
// A source returning numbers in [0, 1]; an empty function restores rand().
void setSource(std::function<float()> source);

}  // namespace MIRandom
