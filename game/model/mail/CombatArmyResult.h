/*
 * Stores one side of a battle report, keeping its twenty int32 figures in a single array that the
 * reader fills in one loop. The getters pick their figure out of that array by enum index, so the
 * enum order is also the record's layout.
 */
#pragma once

#include <cstdint>

#include "core/CCObject.h"

class MISocketBuffer;
class Player;

// One side of a battle report: its player, losses, bonuses and gains.
class CombatArmyResult : public CCObject
{
public:
    CombatArmyResult() = default;
    ~CombatArmyResult() override;
    // A new side owned by the caller.
    static CombatArmyResult* create();

    virtual bool getSideFlag() const { return m_sideFlag; }
    // Borrowed from this object; null until a side has been read.
    virtual Player* getPlayer() const { return m_player; }
    virtual int64_t getSideValue() const { return m_sideValue; }
    // From here to getLoyaltyGained the getters only index m_values.
    virtual int32_t getTotalTroops() const { return m_values[kTotalTroops]; }
    virtual int32_t getWounded() const { return m_values[kWounded]; }
    virtual int32_t getDead() const { return m_values[kDead]; }
    virtual int32_t getTrapTotal() const { return m_values[kTrapTotal]; }
    virtual int32_t getTrapsDestroyed() const { return m_values[kTrapsDestroyed]; }
    virtual int32_t getTroopAttackBonus() const { return m_values[kTroopAttack]; }
    virtual int32_t getTroopDefenceBonus() const { return m_values[kTroopDefence]; }
    virtual int32_t getTroopHealthBonus() const { return m_values[kTroopHealth]; }
    virtual int32_t getExtraValue() const { return m_values[kExtra]; }
    virtual int32_t getWarriorAttackBonus() const { return m_values[kWarriorAttack]; }
    virtual int32_t getWarriorDefenceBonus() const { return m_values[kWarriorDefence]; }
    virtual int32_t getRangedAttackBonus() const { return m_values[kRangedAttack]; }
    virtual int32_t getRangedDefenceBonus() const { return m_values[kRangedDefence]; }
    virtual int32_t getMageAttackBonus() const { return m_values[kMageAttack]; }
    virtual int32_t getMageDefenceBonus() const { return m_values[kMageDefence]; }
    virtual int32_t getSiegeAttackBonus() const { return m_values[kSiegeAttack]; }
    virtual int32_t getSiegeDefenceBonus() const { return m_values[kSiegeDefence]; }
    virtual int32_t getTrapAttackBonus() const { return m_values[kTrapAttack]; }
    virtual int32_t getTrapDefenceBonus() const { return m_values[kTrapDefence]; }
    virtual int32_t getLoyaltyGained() const { return m_values[kLoyalty]; }
    // Kept outside the array because it is an int64 that follows the int32 values.
    virtual int64_t getExpGained() const { return m_expGained; }

    // int32 side flag; the player's summary; int64 side value; 20 int32 values in the order
    // of the getters; int64 experience gained. False when cut short.
    bool readFromBuffer(MISocketBuffer* buffer);

private:
    // The order is the wire format: a new value goes where the record carries it, and moving one
    // makes its getter return another figure.
    enum Value
    {
        kTotalTroops,
        kWounded,
        kDead,
        kTrapTotal,
        kTrapsDestroyed,
        kTroopAttack,
        kTroopDefence,
        kTroopHealth,
        kExtra,
        kWarriorAttack,
        kWarriorDefence,
        kRangedAttack,
        kRangedDefence,
        kMageAttack,
        kMageDefence,
        kSiegeAttack,
        kSiegeDefence,
        kTrapAttack,
        kTrapDefence,
        kLoyalty,
        // Not a value but the array size, 20; it must stay last so the loop reads exactly that
        // many int32.
        kValueCount
    };

    bool m_sideFlag = false;
    // Holds a reference that the destructor releases.
    Player* m_player = nullptr;
    int64_t m_sideValue = 0;
    // Zeroed, so the getters return 0 before a read.
    int32_t m_values[kValueCount] = {};
    int64_t m_expGained = 0;
};
