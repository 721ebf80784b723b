#pragma once

#include <cstdint>

class CCArray;
class HospitalParam;

// What healing the chosen wounded costs in food, ore and silver: the troops' unit prices times
// the amounts, summed per resource over the whole list, then times the heal ratio (per mille),
// truncated once at the end.
struct HospitalHealCost
{
    int64_t food = 0;
    int64_t ore = 0;
    int64_t silver = 0;

    // Entries are HospitalParams; the one given as `edited` counts with `editedAmount` instead of
    // its stored amount. Amounts of 0 or below and other costs count nothing.
    static HospitalHealCost of(CCArray* entries, int32_t ratio, const HospitalParam* edited = nullptr,
                               int32_t editedAmount = 0);
};
