#pragma once

#include <cstdint>

#include "core/CCObject.h"
#include "framework/MICanLoad.h"

class CCArray;
class CCString;
class PlayerLookup;
class Troop;

// The troops of "troops.xml" with the constants of marching, scouting and healing, and the
// formulas built on them.
class TroopCache : public CCObject, public MICanLoad
{
public:
    static TroopCache* sharedTroopCache();
    // Releases the shared instance (tests and teardown).
    static void purgeSharedTroopCache();

    // 0, logged as "Troop failed to init", for a missing or malformed file (the troops loaded
    // before stay), a missing root attribute (no troop then) or a failing troop (those before
    // it stay).
    int load() override;
    void unload() override;

    // Healing price per unit in thousandths of its training price.
    virtual int32_t getHealCostRatio() const { return m_healCostRatio; }
    virtual int32_t getMoveNumerator() const { return m_moveNumerator; }
    virtual int32_t getMoveSpeedBase() const { return m_moveSpeedBase; }
    virtual int32_t getMoveSpeedFactor() const { return m_moveSpeedFactor; }
    virtual int32_t getScoutSpeed() const { return m_scoutSpeed; }
    virtual int32_t getScoutChanceBase() const { return m_scoutChanceBase; }
    virtual int32_t getScoutChanceLevelFactor() const { return m_scoutChanceLevelFactor; }
    virtual int64_t getScoutCostBaseFactorA() const { return m_scoutCostBaseFactorA; }
    virtual int64_t getScoutCostBaseFactorB() const { return m_scoutCostBaseFactorB; }
    virtual int64_t getScoutCostLevelDeltaFactor() const { return m_scoutCostLevelDeltaFactor; }
    // The image of a march that carries no troop.
    virtual CCString* getScoutAnimation() const { return m_scoutAnimation; }
    // Troop, file order; null before the first load.
    virtual CCArray* getTroops() const { return m_troops; }

    // The first troop with the id, or null (logged).
    Troop* getTroop(int32_t id) const;
    // The unlocked troop of the type with the highest tier (the first of equal ones), or null.
    Troop* getBestUnlockedTroop(int32_t type, const PlayerLookup& player) const;
    // The highest tier, at least 0.
    int32_t getMaxTier() const;

    // Milliseconds to march between two cells given as (row, column) at the speed and the
    // speed bonus in thousandths; -1 when the rate is not positive or the time does not fit.
    // The arithmetic wraps in 32 bits as the server's does.
    int64_t getMarchTime(int32_t row1, int32_t column1, int32_t row2, int32_t column2, int32_t speed,
                         int32_t bonus) const;
    int64_t getMarchTimeForDistance(float distance, int32_t speed, int32_t bonus) const;
    // The chance in thousandths of scouting a city whose stronghold has the level, from the
    // player's stronghold level and scouting effect; never below 0.
    int32_t getScoutChance(int32_t targetLevel, const PlayerLookup& player) const;
    // The ore a scout of a city whose stronghold has the level costs; 64-bit arithmetic that wraps.
    int64_t getScoutCost(int32_t targetLevel, const PlayerLookup& player) const;

protected:
    TroopCache() = default;
    ~TroopCache() override;

private:
    int32_t m_healCostRatio = 0;
    int32_t m_moveNumerator = 0;
    int32_t m_moveSpeedBase = 0;
    int32_t m_moveSpeedFactor = 0;
    int32_t m_scoutSpeed = 0;
    int32_t m_scoutChanceBase = 0;
    int32_t m_scoutChanceLevelFactor = 0;
    int64_t m_scoutCostBaseFactorA = 0;
    int64_t m_scoutCostBaseFactorB = 0;
    int64_t m_scoutCostLevelDeltaFactor = 0;
    CCString* m_scoutAnimation = nullptr;
    CCArray* m_troops = nullptr;
};
