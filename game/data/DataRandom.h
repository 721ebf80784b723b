#pragma once

#include <functional>

class CCArray;
class CCObject;

// The uniform draws of the data caches (the proposed server, a random nickname). By default the
// engine's draw, the one CCArray::randomObject makes; tests put in a source of their own.
class DataRandom
{
public:
    // Gives an index below the count it is passed (never called with 0).
    using Source = std::function<unsigned int(unsigned int count)>;

    // One entry of the array, or null when it is null or empty (or the source strays outside it).
    static CCObject* pick(CCArray* array);
    // An empty source puts the engine's draw back.
    static void setSource(Source source);
};
