#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CampaignEnemyData;
class CampaignEnemySkillData;
class LevelSlotDrop;

// One tile of a fight floor (row 0-4, column 0-5): covered until revealed, perhaps blocked by an
// enemy skill, perhaps holding an enemy and a drop.
class LevelSlot : public CCObject
{
public:
    ~LevelSlot() override;
    // A new covered tile owned by the caller.
    static LevelSlot* create(int32_t row, int32_t column);

    virtual int32_t getRow() const { return m_row; }
    virtual int32_t getColumn() const { return m_column; }
    virtual bool isRevealed() const { return m_revealed; }
    virtual void setRevealed(bool revealed) { m_revealed = revealed; }
    virtual CampaignEnemySkillData* getBlocker() const { return m_blocker; }
    virtual CampaignEnemyData* getEnemy() const { return m_enemy; }
    virtual void setEnemy(CampaignEnemyData* enemy);
    virtual LevelSlotDrop* getDrop() const { return m_drop; }
    virtual void setDrop(LevelSlotDrop* drop);

    // The blocker replaces the last one; a blocker adds its block value to the count.
    void addBlock(CampaignEnemySkillData* blocker);
    // One less while above 0.
    void decreaseBlock();
    // Covered with a block count of 1 or more.
    bool isBlocked() const;
    int32_t getBlockCount() const { return m_blockCount; }

private:
    LevelSlot(int32_t row, int32_t column) : m_row(row), m_column(column) {}

    int32_t m_row;
    int32_t m_column;
    bool m_revealed = false;
    int32_t m_blockCount = 0;
    CampaignEnemySkillData* m_blocker = nullptr;
    CampaignEnemyData* m_enemy = nullptr;
    LevelSlotDrop* m_drop = nullptr;
};
