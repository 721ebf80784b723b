#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCArray;
class CombatArmyResult;
class MISocketBuffer;

// The body of a battle report. Row and column -1 name the wonder.
class CombatResult : public CCObject
{
public:
    CombatResult();
    ~CombatResult() override;
    // A new result owned by the caller.
    static CombatResult* create();

    virtual int64_t getCombatId() const { return m_combatId; }
    virtual int32_t getRow() const { return m_row; }
    virtual int32_t getColumn() const { return m_column; }
    virtual CCArray* getFirstSideRewards() const { return m_firstSideRewards; }
    virtual CCArray* getSecondSideRewards() const { return m_secondSideRewards; }
    virtual bool isWin() const { return m_win; }
    virtual CombatArmyResult* getFirstSide() const { return m_firstSide; }
    virtual CombatArmyResult* getSecondSide() const { return m_secondSide; }

    // int64 combat id; int32 row; int32 column; the two sides' reward lists; the two sides;
    // int32 win flag. Each side's experience, and its loyalty when it gained any, join its
    // rewards. False at a cut or hostile record.
    bool readFromBuffer(MISocketBuffer* buffer);
    // int32 n and n reward records into the emptied list; false at a cut or hostile record.
    static bool readRewards(MISocketBuffer* buffer, CCArray* rewards);

private:
    int64_t m_combatId = 0;
    int32_t m_row = -1;
    int32_t m_column = -1;
    CCArray* m_firstSideRewards;
    CCArray* m_secondSideRewards;
    bool m_win = false;
    CombatArmyResult* m_firstSide = nullptr;
    CombatArmyResult* m_secondSide = nullptr;
};
