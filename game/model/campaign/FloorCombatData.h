#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CampaignEnemyData;
class CampaignEnemySkillData;
class CCArray;
class LevelSlot;
class MISocketBuffer;

// One floor of a fight played on the client: 5 rows of 6 covered tiles holding the floor's
// enemies, stairs, flags, crystals, morale, mana, scrolls and loot, laid out at random.
class FloorCombatData : public CCObject
{
public:
    static constexpr int32_t kRows = 5;
    static constexpr int32_t kColumns = 6;

    FloorCombatData();
    ~FloorCombatData() override;
    // A new empty floor owned by the caller.
    static FloorCombatData* create();

    virtual CCArray* getEnemies() const { return m_enemies; }
    virtual LevelSlot* getExitSlot() const { return m_exitSlot; }
    virtual LevelSlot* getEntranceSlot() const { return m_entranceSlot; }
    virtual CCArray* getAvailableSlots() const { return m_availableSlots; }

    // Reads the floor (five int32 counts: kind-1 flags, kind-2 flags, crystals, morale, mana;
    // int32 n scrolls; int32 m enemies) and lays it out with the entrance at (row, column), the
    // exit under an enemy. The current fight's campaign skills and scroll parameter apply: the
    // fight is installed before its floors are read. A floor without enemies, with more enemies
    // or drops than it has tiles for, or cut short is refused (false) and the floor stays empty.
    bool generate(MISocketBuffer* buffer, int32_t row, int32_t column, bool isLast);

    // Null outside the floor; a floor is asked only once it is laid out.
    LevelSlot* getSlot(int32_t row, int32_t column) const;
    // In the floor, uncovered and without enemy.
    bool isRevealedEmpty(int32_t row, int32_t column) const;
    // In the floor, uncovered, with an enemy that is neither marked nor of skill 18.
    bool hasActiveEnemy(int32_t row, int32_t column) const;
    // A covered tile beside an active enemy (8 neighbours).
    bool isNextToActiveEnemy(int32_t row, int32_t column) const;
    // True when the tile may not be touched: the down stair never is; a covered tile beside an
    // active enemy is; otherwise a tile without an open orthogonal neighbour is.
    bool isTouchBlocked(int32_t row, int32_t column) const;
    // Every neighbour in the floor is uncovered.
    bool areNeighboursRevealed(int32_t row, int32_t column) const;
    // addBlock on a covered tile in the floor; nothing otherwise.
    void blockSlot(int32_t row, int32_t column, CampaignEnemySkillData* blocker);
    void blockNeighbours(int32_t row, int32_t column, CampaignEnemySkillData* blocker);
    void decreaseAllBlocks();
    bool hasRevealedScrollFlagOrCurse() const;
    // One turn for the scrolls, curses and flags of the uncovered tiles.
    void updateRevealedItems();
    bool hasRevealedFlagOfKind(int32_t kind) const;
    // The source of the first curse laid by that enemy skill on an open tile; null if none.
    CampaignEnemySkillData* getCurseSource(int32_t skillId) const;
    int32_t countCurses(int32_t skillId) const;
    // New autoreleased arrays in row-major order.
    CCArray* getRevealedEnemySlots() const;
    CCArray* getEnemySlots() const;
    // One draw each; null when there is no candidate.
    LevelSlot* getRandomRevealedEnemySlot(CampaignEnemyData* except) const;
    LevelSlot* getRandomEmptyRevealedSlot() const;
    bool hasHiddenDropOfType0() const;
    bool hasEnemy() const;
    bool hasSkillCharge4() const { return m_skillCharge4 > 0; }
    int32_t getSkillCharge2() const { return m_skillCharge2; }
    void useSkillCharge2();
    int32_t getSkillCharge5() const { return m_skillCharge5; }
    void useSkillCharge5();
    LevelSlot* getSelectedSlot() const { return m_selectedSlot; }
    // Row or column -1 clears the selection.
    void setSelectedSlot(int32_t row, int32_t column);

    // One element drawn from the injectable random source (MIRandom): element int(r x n); null
    // for an empty array.
    static CCObject* pickRandom(CCArray* array);

private:
    bool inFloor(int32_t row, int32_t column) const;
    void clearLayout();
    // The tiles in row-major order that the test accepts.
    template <class Test>
    CCArray* collect(Test test) const;

    int32_t m_skillCharge4 = 0;
    int32_t m_skillCharge2 = 0;
    int32_t m_skillCharge5 = 0;
    CCArray* m_enemies;
    CCArray* m_slots;
    LevelSlot* m_exitSlot = nullptr;
    LevelSlot* m_entranceSlot = nullptr;
    CCArray* m_availableSlots;
    LevelSlot* m_selectedSlot = nullptr;
};
