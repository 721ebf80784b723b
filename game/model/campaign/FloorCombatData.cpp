/*
 * Turns a floor record from the server into a random board and then answers the questions a fight
 * asks about its tiles. generate empties the board, reads the whole record, and only then places
 * entrance, enemies, exit and drops. The tiles live in one row-major array; the list of available
 * tiles and the entrance, exit and selected pointers refer to the same LevelSlot objects. Searches
 * for matching tiles filter that array through collect, while the neighbour tests go through
 * getSlot, whose null outside the floor spares them clipping at the edges.
 */
#include "model/campaign/FloorCombatData.h"

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "data/campaign/CampaignEnemyData.h"
#include "data/campaign/CampaignEnemySkillData.h"
#include "data/campaign/CampaignSkillData.h"
#include "data/campaign/CurseData.h"
#include "data/campaign/FlagData.h"
#include "data/items/ScrollData.h"
#include "framework/MIRandom.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/campaign/LevelCombatData.h"
#include "model/campaign/LevelSlot.h"
#include "model/campaign/LevelSlotDrop.h"

namespace {

constexpr int32_t kTiles = FloorCombatData::kRows * FloorCombatData::kColumns;
// The smallest records on the wire.
constexpr int32_t kScrollBytes = 12;
// This comes to 32 bytes; kFloorBytes in LevelCombatData.cpp counts on the same 32, so the two
// change together.
constexpr int32_t kEnemyBytes = 4 + 4 + 8 + 4 + 4 + 8;

LevelSlot* slotAt(CCArray* slots, unsigned int i)
{
    return static_cast<LevelSlot*>(slots->objectAtIndex(i));
}

// Puts a drop on one tile drawn from the list, which the tile leaves.
void placeDrop(CCArray* candidates, int32_t type, CCObject* data)
{
    // The list must not be empty, since pickRandom would give null; generate ensures this by
    // refusing more than 28 drops before it places one.
    auto* slot = static_cast<LevelSlot*>(FloorCombatData::pickRandom(candidates));
    LevelSlotDrop* drop = LevelSlotDrop::create(type, data);
    slot->setDrop(drop);
    drop->release();
    // Taking the tile off the list keeps a later drop from replacing this one.
    candidates->removeObject(slot);
}

}  // namespace

FloorCombatData::FloorCombatData()
    : m_enemies(new CCArray()), m_slots(new CCArray()), m_availableSlots(new CCArray())
{
}

FloorCombatData::~FloorCombatData()
{
    // The layout goes first because clearLayout still uses the three arrays released below.
    clearLayout();
    m_enemies->release();
    m_slots->release();
    m_availableSlots->release();
}

FloorCombatData* FloorCombatData::create()
{
    return new FloorCombatData();
}

CCObject* FloorCombatData::pickRandom(CCArray* array)
{
    if (array->count() == 0) return nullptr;
    const unsigned int n = array->count();
    // With 30 elements a draw of 0.5 gives index 15.
    auto index = static_cast<unsigned int>(MIRandom::unit() * static_cast<float>(n));
    // Rounding in float can reach n.
    if (index >= n) index = 0;
    return array->objectAtIndex(index);
}

void FloorCombatData::clearLayout()
{
    m_enemies->removeAllObjects();
    m_slots->removeAllObjects();
    m_availableSlots->removeAllObjects();
    assignRetained(m_exitSlot, static_cast<LevelSlot*>(nullptr));
    assignRetained(m_entranceSlot, static_cast<LevelSlot*>(nullptr));
    assignRetained(m_selectedSlot, static_cast<LevelSlot*>(nullptr));
}

bool FloorCombatData::generate(MISocketBuffer* buffer, int32_t row, int32_t column, bool isLast)
{
    clearLayout();
    LevelCombatData* fight = LevelCombatData::sharedLevelCombatData();
    const int32_t turns = fight->getScrollParam();
    int32_t counts[5] = {};
    int64_t drops = 0;
    for (int32_t& count : counts) {
        count = buffer->readInt32();
        // A negative count is taken as zero, so it cannot lower the sum that is checked against
        // the free tiles.
        if (count < 0) count = 0;
        drops += count;
    }
    // The records go to local lists first; m_enemies is filled only after the size check has
    // passed.
    auto* scrolls = new CCArray();
    auto* enemies = new CCArray();
    const bool read = ModelRead::intact(buffer) &&
                      ModelRead::list(buffer, scrolls, kScrollBytes, [turns](MISocketBuffer* b) -> CCObject* {
                          auto* scroll = new ScrollData();
                          if (scroll->readFromBuffer(b, turns)) return scroll;
                          scroll->release();
                          return nullptr;
                      }) &&
                      ModelRead::list(buffer, enemies, kEnemyBytes, [](MISocketBuffer* b) -> CCObject* {
                          auto* enemy = new CampaignEnemyData();
                          if (enemy->readFromBuffer(b)) return enemy;
                          enemy->release();
                          return nullptr;
                      });
    // Scrolls share the tiles with the five counted kinds: counts of 2, 1, 3, 0 and 1 with 4
    // scrolls make 11 drops of the 28 allowed.
    drops += scrolls->count();
    const auto enemyCount = static_cast<int32_t>(enemies->count());
    // Entrance and exit take two tiles; the enemies need tiles besides the entrance, the drops
    // tiles besides both stairs.
    const bool fits = enemyCount >= 1 && enemyCount <= kTiles - 1 && drops <= kTiles - 2;
    if (!read || !fits) {
        if (read) CCLog("floor with %d enemies and %lld drops does not fit", enemyCount, static_cast<long long>(drops));
        scrolls->release();
        enemies->release();
        return false;
    }
    m_enemies->addObjectsFromArray(enemies);

    // Two lists are kept because an enemy and a drop may share a tile: enemyFree loses tiles only
    // to the entrance and the enemies, m_availableSlots only to the entrance, the exit and the
    // drops.
    auto* enemyFree = new CCArray();
    for (int32_t r = 0; r < kRows; ++r) {
        for (int32_t c = 0; c < kColumns; ++c) {
            LevelSlot* slot = LevelSlot::create(r, c);
            m_slots->addObject(slot);
            m_availableSlots->addObject(slot);
            enemyFree->addObject(slot);
            slot->release();
        }
    }
    // (row, column) must lie in the floor, as the result is used without a null test; readFight
    // passes a random tile or the previous floor's exit.
    LevelSlot* entrance = getSlot(row, column);
    LevelSlotDrop* down = LevelSlotDrop::create(7, nullptr);
    entrance->setDrop(down);
    down->release();
    assignRetained(m_entranceSlot, entrance);
    m_availableSlots->removeObject(entrance);
    enemyFree->removeObject(entrance);

    auto* enemyTiles = new CCArray();
    for (unsigned int i = 0; i < enemies->count(); ++i) {
        auto* slot = static_cast<LevelSlot*>(pickRandom(enemyFree));
        slot->setEnemy(static_cast<CampaignEnemyData*>(enemies->objectAtIndex(i)));
        enemyFree->removeObject(slot);
        enemyTiles->addObject(slot);
    }
    // The last floor's exit lies under the last enemy of the record, an earlier floor's under one
    // drawn at random. The check for at least one enemy guarantees that such a tile exists.
    auto* exit = static_cast<LevelSlot*>(isLast ? enemyTiles->lastObject() : pickRandom(enemyTiles));
    LevelSlotDrop* stair = LevelSlotDrop::create(isLast ? 8 : 1, nullptr);
    exit->setDrop(stair);
    stair->release();
    assignRetained(m_exitSlot, exit);
    // The exit already carries the stair, so no other drop may land there. This leaves 28 of the
    // 30 tiles, the limit checked above.
    m_availableSlots->removeObject(exit);

    for (int32_t kind = 1; kind <= 2; ++kind) {
        for (int32_t i = 0; i < counts[kind - 1]; ++i) {
            auto* flag = new FlagData(kind, turns);
            placeDrop(m_availableSlots, 4, flag);
            flag->release();
        }
    }
    // counts[2], counts[3] and counts[4] become drop types 3, 5 and 6, in the order of the record;
    // the first two counts were the flags.
    const int32_t plainTypes[] = {3, 5, 6};
    for (int32_t k = 0; k < 3; ++k) {
        for (int32_t i = 0; i < counts[k + 2]; ++i) placeDrop(m_availableSlots, plainTypes[k], nullptr);
    }
    for (unsigned int i = 0; i < scrolls->count(); ++i) placeDrop(m_availableSlots, 2, scrolls->objectAtIndex(i));

    CampaignSkillData* skill4 = fight->getCampaignSkill(4);
    // Value B works as a percent chance: at 30, a draw of 0.25 gives 25 and grants the charge,
    // while 0.5 does not. Without skill 4 nothing is drawn, so its presence shifts the draws that
    // follow.
    m_skillCharge4 = skill4 != nullptr && MIRandom::unit() * 100 < static_cast<float>(skill4->getValueB()) ? 1 : 0;
    m_skillCharge2 = fight->getCampaignSkill(2) != nullptr ? 1 : 0;
    m_skillCharge5 = fight->getCampaignSkill(5) != nullptr ? 1 : 0;

    enemyTiles->release();
    enemyFree->release();
    scrolls->release();
    enemies->release();
    return true;
}

bool FloorCombatData::inFloor(int32_t row, int32_t column) const
{
    return row >= 0 && row < kRows && column >= 0 && column < kColumns;
}

LevelSlot* FloorCombatData::getSlot(int32_t row, int32_t column) const
{
    // Row-major index, matching the order in which generate adds the tiles: (2, 3) gives 2 * 6 + 3
    // = 15.
    return inFloor(row, column) ? slotAt(m_slots, static_cast<unsigned int>(row * kColumns + column)) : nullptr;
}

bool FloorCombatData::isRevealedEmpty(int32_t row, int32_t column) const
{
    LevelSlot* slot = getSlot(row, column);
    return slot != nullptr && slot->isRevealed() && slot->getEnemy() == nullptr;
}

bool FloorCombatData::hasActiveEnemy(int32_t row, int32_t column) const
{
    LevelSlot* slot = getSlot(row, column);
    if (slot == nullptr || !slot->isRevealed() || slot->getEnemy() == nullptr) return false;
    CampaignEnemyData* enemy = slot->getEnemy();
    return !enemy->hasMark() && enemy->findSkill(18) == nullptr;
}

bool FloorCombatData::isNextToActiveEnemy(int32_t row, int32_t column) const
{
    LevelSlot* slot = getSlot(row, column);
    // An uncovered tile gets false, whatever stands beside it.
    if (slot == nullptr || slot->isRevealed()) return false;
    for (int32_t dr = -1; dr <= 1; ++dr) {
        for (int32_t dc = -1; dc <= 1; ++dc) {
            if ((dr != 0 || dc != 0) && hasActiveEnemy(row + dr, column + dc)) return true;
        }
    }
    return false;
}

bool FloorCombatData::isTouchBlocked(int32_t row, int32_t column) const
{
    LevelSlot* slot = getSlot(row, column);
    // The tile must lie in the floor, since its drop is looked up without a null test. The stair
    // is tested first because on a fresh floor no tile is open yet, and the entrance would
    // otherwise be blocked by the last rule.
    if (slot->getDrop() != nullptr && slot->getDrop()->getType() == 7) return false;
    if (isNextToActiveEnemy(row, column)) return true;
    // Places outside the floor count as not open, and diagonals do not help: with only (1, 1) open
    // and no active enemy near, (1, 2) may be touched but (2, 2) may not.
    return !(isRevealedEmpty(row - 1, column) || isRevealedEmpty(row + 1, column) ||
             isRevealedEmpty(row, column - 1) || isRevealedEmpty(row, column + 1));
}

bool FloorCombatData::areNeighboursRevealed(int32_t row, int32_t column) const
{
    for (int32_t dr = -1; dr <= 1; ++dr) {
        for (int32_t dc = -1; dc <= 1; ++dc) {
            if (dr == 0 && dc == 0) continue;
            LevelSlot* slot = getSlot(row + dr, column + dc);
            // Places outside the floor are passed over, so a corner tile depends on just three
            // neighbours.
            if (slot != nullptr && !slot->isRevealed()) return false;
        }
    }
    return true;
}

void FloorCombatData::blockSlot(int32_t row, int32_t column, CampaignEnemySkillData* blocker)
{
    LevelSlot* slot = getSlot(row, column);
    if (slot != nullptr && !slot->isRevealed()) slot->addBlock(blocker);
}

void FloorCombatData::blockNeighbours(int32_t row, int32_t column, CampaignEnemySkillData* blocker)
{
    for (int32_t dr = -1; dr <= 1; ++dr) {
        for (int32_t dc = -1; dc <= 1; ++dc) {
            if (dr != 0 || dc != 0) blockSlot(row + dr, column + dc, blocker);
        }
    }
}

void FloorCombatData::decreaseAllBlocks()
{
    for (unsigned int i = 0; i < m_slots->count(); ++i) slotAt(m_slots, i)->decreaseBlock();
}

template <class Test>
CCArray* FloorCombatData::collect(Test test) const
{
    // The list is autoreleased and the tiles belong to m_slots, so a caller may keep using a tile
    // taken from a temporary list but must not release it.
    CCArray* found = CCArray::create();
    for (unsigned int i = 0; i < m_slots->count(); ++i) {
        LevelSlot* slot = slotAt(m_slots, i);
        if (test(slot)) found->addObject(slot);
    }
    return found;
}

bool FloorCombatData::hasRevealedScrollFlagOrCurse() const
{
    return collect([](LevelSlot* s) {
               const int32_t type = s->getDrop() != nullptr ? s->getDrop()->getType() : -1;
               // Types 2 and 4 are the scrolls and flags that generate places. An enemy still
               // standing on the tile makes no difference here, unlike in hasRevealedFlagOfKind.
               return s->isRevealed() && (type == 2 || type == 4 || type == 9);
           })->count() > 0;
}

void FloorCombatData::updateRevealedItems()
{
    for (unsigned int i = 0; i < m_slots->count(); ++i) {
        LevelSlot* slot = slotAt(m_slots, i);
        LevelSlotDrop* drop = slot->getDrop();
        // What lies on a covered tile does not tick until the tile is uncovered.
        if (!slot->isRevealed() || drop == nullptr) continue;
        if (ScrollData* scroll = drop->getScrollData()) scroll->tick();
        if (CurseData* curse = drop->getCurseData()) curse->tick();
        if (FlagData* flag = drop->getFlagData()) flag->tick();
    }
}

bool FloorCombatData::hasRevealedFlagOfKind(int32_t kind) const
{
    return collect([this, kind](LevelSlot* s) {
               FlagData* flag = s->getDrop() != nullptr ? s->getDrop()->getFlagData() : nullptr;
               // isRevealedEmpty also demands that no enemy stands there, so a flag under a living
               // enemy does not count yet.
               return flag != nullptr && flag->getValue() == kind && isRevealedEmpty(s->getRow(), s->getColumn());
           })->count() > 0;
}

namespace {

// Gives the tile's curse when enemy skill skillId laid it, and null otherwise, also for a curse
// without a source. getCurseSource can therefore use the source without testing it again.
CurseData* curseOf(LevelSlot* slot, int32_t skillId)
{
    CurseData* curse = slot->getDrop() != nullptr ? slot->getDrop()->getCurseData() : nullptr;
    if (curse == nullptr || curse->getSource() == nullptr || curse->getSource()->getSkillId() != skillId) return nullptr;
    return curse;
}

}  // namespace

CampaignEnemySkillData* FloorCombatData::getCurseSource(int32_t skillId) const
{
    CCArray* cursed = collect([this, skillId](LevelSlot* s) {
        return curseOf(s, skillId) != nullptr && isRevealedEmpty(s->getRow(), s->getColumn());
    });
    // The list keeps row-major order, so of two matching curses at (0, 4) and (2, 1) the one at
    // (0, 4) answers.
    return cursed->count() > 0 ? curseOf(slotAt(cursed, 0), skillId)->getSource() : nullptr;
}

int32_t FloorCombatData::countCurses(int32_t skillId) const
{
    return static_cast<int32_t>(collect([this, skillId](LevelSlot* s) {
                                    return curseOf(s, skillId) != nullptr &&
                                           isRevealedEmpty(s->getRow(), s->getColumn());
                                })->count());
}

CCArray* FloorCombatData::getRevealedEnemySlots() const
{
    return collect([](LevelSlot* s) { return s->isRevealed() && s->getEnemy() != nullptr; });
}

CCArray* FloorCombatData::getEnemySlots() const
{
    return collect([](LevelSlot* s) { return s->getEnemy() != nullptr; });
}

LevelSlot* FloorCombatData::getRandomRevealedEnemySlot(CampaignEnemyData* except) const
{
    return static_cast<LevelSlot*>(pickRandom(collect([except](LevelSlot* s) {
        // Passing null for except leaves no enemy out.
        return s->isRevealed() && s->getEnemy() != nullptr && s->getEnemy() != except;
    })));
}

LevelSlot* FloorCombatData::getRandomEmptyRevealedSlot() const
{
    return static_cast<LevelSlot*>(pickRandom(collect([this](LevelSlot* s) {
        // The tile must be free of a drop as well as of an enemy, which isRevealedEmpty alone does
        // not check.
        return s->getDrop() == nullptr && isRevealedEmpty(s->getRow(), s->getColumn());
    })));
}

bool FloorCombatData::hasHiddenDropOfType0() const
{
    return collect([](LevelSlot* s) {
               // LevelCombatData::spreadLoot places its loot as type 0, so this tells whether some
               // loot is still covered.
               return !s->isRevealed() && s->getDrop() != nullptr && s->getDrop()->getType() == 0;
           })->count() > 0;
}

bool FloorCombatData::hasEnemy() const
{
    return getEnemySlots()->count() > 0;
}

void FloorCombatData::useSkillCharge2()
{
    // The charge stops at zero, so a call with none left changes nothing.
    if (m_skillCharge2 > 0) --m_skillCharge2;
}

void FloorCombatData::useSkillCharge5()
{
    if (m_skillCharge5 > 0) --m_skillCharge5;
}

void FloorCombatData::setSelectedSlot(int32_t row, int32_t column)
{
    // Coordinates outside the floor clear the selection too, because getSlot gives null for them.
    assignRetained(m_selectedSlot, row == -1 || column == -1 ? nullptr : getSlot(row, column));
}
