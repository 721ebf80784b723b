#pragma once

#include <cstdint>

#include "core/CCObject.h"
#include "framework/MICanLoad.h"

class CCArray;
class PrisonerPrestigeLevel;

// The constants of captured heroes and the prestige levels ("prisoner_param.xml").
class PrisonerParam : public CCObject, public MICanLoad
{
public:
    static PrisonerParam* sharedPrisonerParam();
    static void purgeSharedPrisonerParam();

    // 0, logged as "PrisonerParam failed to init", when the file is missing or not XML, a root
    // attribute is missing, or the rescue divisor is not above 0 (everything stays); or when a
    // level fails, its increment is negative or the total passes the int32 range (the levels
    // before it stay).
    int load() override;
    void unload() override;
    // Milliseconds before a captured hero can be executed.
    virtual int64_t getExecuteTimeBase() { return m_executeTimeBase; }
    // Milliseconds after capture at which a captured hero escapes.
    virtual int64_t getEscapeTime() { return m_escapeTime; }
    // Thousandths by which a march shrinks while the hero is captured.
    virtual int32_t getCapturedTroopSizeRatioPenalty() { return m_capturedTroopSizeRatioPenalty; }
    // Divisor of the rescue price, as the file gives it (the price guards against 0).
    virtual int32_t getRescueCostDenominator() { return m_rescueCostDenominator; }
    // PrisonerPrestigeLevels in file order, requirements as running totals; null until loaded.
    virtual CCArray* getPrestigeLevels() { return m_prestigeLevels; }

    // The highest level whose total is at most the prestige; null below the first level's total
    // (or with no levels).
    PrisonerPrestigeLevel* getPrestigeLevel(int32_t prestige);
    // The entry at the place the reached level's number gives (levels count from 1): the next
    // one; null when none is reached or the number names no place.
    PrisonerPrestigeLevel* getNextPrestigeLevel(int32_t prestige);

protected:
    PrisonerParam() = default;
    ~PrisonerParam() override;

private:
    // The position of the level reached, or -1.
    int reachedIndex(int32_t prestige);

    int64_t m_executeTimeBase = 0;
    int64_t m_escapeTime = 0;
    int32_t m_capturedTroopSizeRatioPenalty = 0;
    int32_t m_rescueCostDenominator = 0;
    CCArray* m_prestigeLevels = nullptr;
};
