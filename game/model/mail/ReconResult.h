#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCArray;
class MISocketBuffer;
class Player;

// The body of a scout report. Row and column -1 name the wonder.
class ReconResult : public CCObject
{
public:
    ReconResult();
    ~ReconResult() override;
    // A new result owned by the caller.
    static ReconResult* create();

    virtual int32_t getRow() const { return m_row; }
    virtual int32_t getColumn() const { return m_column; }
    virtual Player* getTarget() const { return m_target; }
    virtual CCArray* getResources() const { return m_resources; }
    virtual CCArray* getUnits() const { return m_units; }

    // int32 row; int32 column; the target's summary; int32 n and n rewards; int32 n and n
    // troop units. False at a cut or hostile record.
    bool readFromBuffer(MISocketBuffer* buffer);

    // New autoreleased lists of the units: the target's troops, the target's traps (troop type
    // 4), and every other player's troops. Units of an unknown troop count as troops.
    CCArray* getTargetTroops() const;
    CCArray* getTargetTraps() const;
    CCArray* getReinforcements() const;

    static constexpr int32_t kTrapType = 4;

private:
    enum class Group
    {
        Troops,
        Traps,
        Reinforcements
    };
    CCArray* unitsOf(Group group) const;

    int32_t m_row = -1;
    int32_t m_column = -1;
    Player* m_target = nullptr;
    CCArray* m_resources;
    CCArray* m_units;
};
