#include "screens/combat/LevelCombatRules.h"

#include <algorithm>
#include <limits>

#include "core/CCArray.h"
#include "core/CCInteger.h"
#include "data/CampaignEnemyCache.h"
#include "data/CampaignEnemyData.h"
#include "data/CampaignEnemySkillData.h"
#include "data/CampaignSkillCache.h"
#include "data/CampaignSkillData.h"
#include "data/CurseData.h"
#include "data/FlagData.h"
#include "framework/MIRandom.h"
#include "model/FloorCombatData.h"
#include "model/LevelCombatData.h"
#include "model/LevelSlot.h"
#include "model/LevelSlotDrop.h"
#include "screens/combat/LevelCombatView.h"

namespace {

using namespace LevelCombatTimes;

// Keeps an enemy alive while a rule runs on, after its slot has let go of it.
class HeldEnemy
{
public:
    explicit HeldEnemy(CampaignEnemyData* enemy) : m_enemy(enemy)
    {
        if (m_enemy != nullptr) m_enemy->retain();
    }
    ~HeldEnemy()
    {
        if (m_enemy != nullptr) m_enemy->release();
    }
    HeldEnemy(const HeldEnemy&) = delete;
    HeldEnemy& operator=(const HeldEnemy&) = delete;
    CampaignEnemyData* get() const { return m_enemy; }

private:
    CampaignEnemyData* m_enemy;
};

LevelSlot* slotAt(CCArray* slots, unsigned int i)
{
    return static_cast<LevelSlot*>(slots->objectAtIndex(i));
}

int32_t typeOf(const CampaignEnemyData* enemy)
{
    return enemy->getParam();
}

}  // namespace

int64_t LevelCombatRules::perMille(int64_t value, int64_t perMilleValue)
{
    // Split so that the product does not leave 64 bits before the division for any health.
    const int64_t whole = value / 1000;
    const int64_t rest = value % 1000;
    int64_t product = 0;
    if (__builtin_mul_overflow(whole, perMilleValue, &product)) {
        const bool negative = (value < 0) != (perMilleValue < 0);
        return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    }
    int64_t sum = 0;
    if (__builtin_add_overflow(product, rest * perMilleValue / 1000, &sum))
        return product < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return sum;
}

FloorCombatData* LevelCombatRules::floor() const
{
    return m_fight->getCurrentFloor();
}

bool LevelCombatRules::isInputLocked() const
{
    return m_fight->getScreenFlag1();
}

void LevelCombatRules::setInputLocked(bool locked)
{
    m_fight->setScreenFlag1(locked);
}

bool LevelCombatRules::isTurnPassed() const
{
    return m_fight->getScreenFlag2();
}

bool LevelCombatRules::chance(int32_t percent) const
{
    return MIRandom::unit() * 100 < static_cast<float>(percent);
}

bool LevelCombatRules::chancePerMille(int32_t perMilleValue) const
{
    return MIRandom::unit() * 1000 < static_cast<float>(perMilleValue);
}

bool LevelCombatRules::playerSkillFires(int32_t skillId, int32_t* valueA) const
{
    CampaignSkillData* skill = m_fight->getCampaignSkill(skillId);
    if (skill == nullptr || !chance(skill->getValueB())) return false;
    if (valueA != nullptr) *valueA = skill->getValueA();
    return true;
}

void LevelCombatRules::addAnimationTime(float time)
{
    m_fight->setAnimationTime(m_fight->getAnimationTime() + time);
}

void LevelCombatRules::loseStrengthShare(int32_t perMilleValue)
{
    const int64_t loss = perMille(m_fight->getStrength(), perMilleValue);
    m_fight->addStrength(-loss);
    m_view->showStrengthChange(-loss);
    m_view->setStrengthDisplay(m_fight->getStrength());
}

bool LevelCombatRules::touchCell(int32_t row, int32_t column)
{
    FloorCombatData* current = floor();
    if (isInputLocked() || current == nullptr) return false;
    LevelSlot* slot = current->getSlot(row, column);
    if (slot == nullptr) return false;
    if (current->getSelectedSlot() != nullptr) {
        // Aiming a scroll: whatever was touched, the aim is dropped.
        m_view->clearAims();
        current->setSelectedSlot(-1, -1);
    } else if (!slot->isRevealed()) {
        addAnimationTime(openTile(slot, true));
    } else if (slot->getEnemy() != nullptr) {
        addAnimationTime(attackEnemy(slot));
    } else if (LevelSlotDrop* drop = slot->getDrop(); drop != nullptr && (drop->getType() == 1 || drop->getType() == 8)) {
        m_view->useStair(drop->getType());
    }
    addAnimationTime(playEnemyReactions(m_fight->getAnimationTime()));
    return true;
}

float LevelCombatRules::openTile(LevelSlot* slot, bool byPlayer)
{
    FloorCombatData* current = floor();
    const int32_t row = slot->getRow();
    const int32_t column = slot->getColumn();
    if (byPlayer && current->isTouchBlocked(row, column)) {
        m_view->refuseTouch(row, column, false);
        return 0;
    }
    float d = 0;
    int32_t value = 0;
    if (playerSkillFires(7, &value)) {
        if (LevelSlot* target = current->getRandomRevealedEnemySlot(nullptr)) {
            m_fight->addMorale(value - 1000);
            d = exchange(target, false, true, 0);
            m_fight->addMorale(-(value - 1000));
        }
    }
    if (slot->isBlocked()) {
        loseStrengthShare(slot->getBlocker() != nullptr ? slot->getBlocker()->getCounterA() : 0);
        m_view->showCurseDamage(row, column, d);
        d += kCurseDamage;
    }
    slot->setRevealed(true);
    m_view->clearCell(row, column);
    if (CampaignEnemyData* enemy = slot->getEnemy()) {
        HeldEnemy held(enemy);
        m_view->revealEnemy(row, column);
        // What played before runs alongside the enemy's arrival and is not counted.
        d = 0;
        CampaignSkillData* turn = m_fight->getCampaignSkill(15);
        if (turn != nullptr &&
            !enemy->isLastEnemyOfLevel(m_fight->getCurrentFloorIndex(), static_cast<int32_t>(m_fight->getFloors()->count()),
                                       current->getEnemies()) &&
            chance(turn->getValueB()))
            d = polymorph(slot, turn->getValueA(), 0);
        if (CampaignEnemySkillData* skill = enemy->findSkill(10); skill != nullptr && chance(skill->getCounterB())) {
            if (LevelSlot* empty = current->getRandomEmptyRevealedSlot()) {
                auto* flag = new FlagData(1, m_fight->getScrollParam());
                LevelSlotDrop* drop = LevelSlotDrop::create(4, flag);
                flag->release();
                empty->setDrop(drop);
                drop->release();
                d += showDrop(drop, empty->getRow(), empty->getColumn(), row, column, d);
            }
        }
        if (current->hasRevealedFlagOfKind(1) && !enemy->hasArmor()) {
            enemy->changeHealth(perMille(enemy->getHealth(), m_fight->getFlagParam()), 1, false);
            m_view->playPowerUp(row, column, d);
            d += kPowerUp;
        }
        if (current->hasRevealedFlagOfKind(2) && !enemy->isStateActive() && !enemy->isStateDone()) {
            enemy->activateState();
            m_view->playGainShield(row, column, d);
            d += kGainShield;
        }
        if (current->countCurses(4) > 0) {
            CampaignEnemySkillData* curse = current->getCurseSource(4);
            enemy->changeHealth(perMille(enemy->getHealth(), curse != nullptr ? curse->getCounterA() : 0), 0, false);
            m_view->showSkillIcon(row, column, 4, d);
            m_view->playPowerUp(row, column, d + kSkillIcon);
            d += kSkillIcon + kPowerUp;
        }
        float curses = 0;
        CCArray* ids = CampaignSkillCache::createSkillIdList();
        for (unsigned int i = 0; i < ids->count(); ++i) {
            CampaignEnemySkillData* skill = enemy->findSkill(static_cast<CCInteger*>(ids->objectAtIndex(i))->getValue());
            if (skill == nullptr || !chance(skill->getCounterB())) continue;
            LevelSlot* empty = current->getRandomEmptyRevealedSlot();
            if (empty == nullptr) continue;
            auto* curse = new CurseData(skill, 4);
            LevelSlotDrop* drop = LevelSlotDrop::create(9, curse);
            curse->release();
            empty->setDrop(drop);
            drop->release();
            curses = std::max(curses, showDrop(drop, empty->getRow(), empty->getColumn(), row, column, d));
        }
        d += curses;
        if (playerSkillFires(0, &value)) {
            m_fight->addMorale(value - 1000);
            d += exchange(slot, false, true, d);
            m_fight->addMorale(-(value - 1000));
        }
        if (enemy->findSkill(2) != nullptr && slot->getEnemy() == enemy) {
            m_view->showSkillIcon(row, column, 2, d);
            d += kSkillIcon + exchange(slot, true, false, d + kSkillIcon);
        }
    } else if (LevelSlotDrop* drop = slot->getDrop()) {
        if (drop->getType() != 0) {
            d += showDrop(drop, row, column, -1, -1, d);
        } else {
            m_fight->addLoot(drop->getReward());
            m_view->showReward(drop->getReward(), row, column, d);
        }
    }
    if (byPlayer && !(slot->getDrop() != nullptr && slot->getDrop()->getType() == 7)) m_fight->setScreenFlag2(true);
    return d;
}

float LevelCombatRules::attackEnemy(LevelSlot* slot)
{
    if (floor()->isTouchBlocked(slot->getRow(), slot->getColumn())) {
        m_view->refuseTouch(slot->getRow(), slot->getColumn(), true);
        return 0;
    }
    return exchange(slot, true, true, 0);
}

float LevelCombatRules::exchange(LevelSlot* slot, bool enemyStrikes, bool playerStrikes, float c)
{
    CampaignEnemyData* enemy = slot->getEnemy();
    // A dead enemy neither strikes nor is struck.
    if (enemy == nullptr) return 0;
    HeldEnemy held(enemy);
    FloorCombatData* current = floor();
    const int32_t row = slot->getRow();
    const int32_t column = slot->getColumn();
    float t = 0;
    if (enemyStrikes) {
        bool drained = false;
        if (enemy->findSkill(13) != nullptr && m_fight->getMana() >= 1) {
            m_fight->addMana(-m_fight->getMana());
            m_view->showSkillIcon(row, column, 13, c);
            t = kSkillIcon;
            drained = true;
        }
        // Kept in 64 bits all the way: a strong enemy must never wrap into a heal.
        int64_t damage = enemy->getHealth();
        if (CampaignEnemySkillData* curse = current->getCurseSource(6); curse != nullptr && chancePerMille(curse->getCounterA())) {
            m_view->showSkillIcon(row, column, 6, c + t);
            damage = m_fight->getStrength();
            t += kSkillIcon;
        }
        m_fight->addStrength(-damage);
        t += m_view->playEnemyAttack(-damage, typeOf(enemy), row, column, m_fight->getStrength(), c + t);
        if (drained) m_view->playManaDrain(c + t);
        if (CampaignEnemySkillData* twice = enemy->findSkill(19); twice != nullptr && chance(twice->getCounterB())) {
            m_view->showSkillIcon(row, column, 19, c + t);
            m_fight->addStrength(-damage);
            t += kSkillIcon + m_view->playEnemyAttack(-damage, typeOf(enemy), row, column, m_fight->getStrength(),
                                                      c + t + kSkillIcon);
        }
        if (!playerStrikes) return t;
        if (current->countCurses(8) > 0) {
            if (LevelSlot* other = current->getRandomRevealedEnemySlot(enemy)) {
                m_view->showSkillIcon(row, column, 8, c + t);
                t += kSkillIcon + exchange(other, true, false, c + t + kSkillIcon);
            }
        }
    }
    if (!playerStrikes || m_fight->getStrength() <= 0) return t;
    t += m_view->playPlayerAttack(row, column, c + t);
    LevelSlot* target = slot;
    if (CampaignEnemySkillData* turn = enemy->findSkill(0); turn != nullptr && chance(turn->getCounterB())) {
        if (LevelSlot* other = current->getRandomRevealedEnemySlot(enemy)) {
            target = other;
            m_view->showSkillIcon(row, column, 0, c + t);
            t += kSkillIcon + m_view->playRedirect(row, column, other->getRow(), other->getColumn(), c + t + kSkillIcon);
        }
    }
    CampaignEnemyData* struck = target->getEnemy();
    HeldEnemy heldStruck(struck);
    CampaignEnemySkillData* curse21 = current->getCurseSource(21);
    const bool untouchable = struck->findSkill(5) != nullptr;
    if (untouchable || (curse21 != nullptr && chance(curse21->getCounterA()))) {
        m_view->showSkillIcon(row, column, untouchable ? 5 : 21, c + t);
        m_view->playResist(row, column, c + t + kSkillIcon);
        return t + kSkillIcon + kResist;
    }
    if (struck->hasStatus()) {
        struck->finishState();
        m_view->playShieldBreak(target->getRow(), target->getColumn(), c + t);
        t += kShieldBreak;
    } else {
        int64_t damage = -perMille(struck->getHealth(), m_fight->getMorale());
        // The thresholds look at the touched enemy, even when the strike was turned.
        const int64_t threshold = perMille(enemy->getMaxHealth(), m_fight->getParam7());
        if (CampaignEnemySkillData* guard = enemy->findSkill(22); guard != nullptr && enemy->getHealth() >= threshold) {
            m_view->showSkillIcon(row, column, 22, c + t);
            damage = perMille(damage, 1000 - static_cast<int64_t>(guard->getCounterA()));
            t += kSkillIcon;
        }
        if (CampaignEnemySkillData* curse = current->getCurseSource(14); curse != nullptr && enemy->getHealth() > threshold) {
            m_view->showSkillIcon(row, column, 14, c + t);
            damage = perMille(damage, curse->getCounterA());
            t += kSkillIcon;
        }
        struck->changeHealth(damage, 0, false);
        if (struck->getHealth() <= 0) t += die(target, struck, false, c + t);
        t += afterHealthChange(target, struck, c + t);
    }
    int32_t value = 0;
    if (enemyStrikes && playerSkillFires(6, &value)) {
        if (LevelSlot* other = current->getRandomRevealedEnemySlot(enemy)) {
            m_fight->addMorale(value - 1000);
            t += exchange(other, false, true, c + t);
            m_fight->addMorale(-(value - 1000));
        }
    }
    return t;
}

float LevelCombatRules::die(LevelSlot* slot, CampaignEnemyData* enemy, bool noResurrection, float start)
{
    const int32_t row = slot->getRow();
    const int32_t column = slot->getColumn();
    CampaignEnemySkillData* comeBack = enemy->findSkill(1);
    if (comeBack != nullptr && comeBack->getCountdown() >= 1 && !noResurrection && !playerSkillFires(3)) {
        comeBack->tickCountdown();
        enemy->changeHealth(enemy->getMaxHealth() - enemy->getHealth(), 0, false);
        m_view->showSkillIcon(row, column, 1, start);
        m_view->playResurrect(row, column, start + kSkillIcon);
        m_view->refreshEnemyLook(row, column, start + kComeBack);
        return kComeBack;
    }
    slot->setEnemy(nullptr);
    m_fight->onEnemyKilled(enemy);
    float e = 0;
    float d = 0;
    FloorCombatData* current = floor();
    if (CampaignEnemySkillData* curse = enemy->findSkill(17)) {
        m_view->showSkillIcon(row, column, 17, start);
        current->blockNeighbours(row, column, curse);
        e = kSkillIcon;
    }
    CCArray* others = current->getRevealedEnemySlots();
    for (unsigned int i = 0; i < others->count(); ++i) {
        LevelSlot* other = slotAt(others, i);
        CampaignEnemyData* survivor = other->getEnemy();
        CampaignEnemySkillData* grow = survivor->findSkill(11);
        if (grow == nullptr || survivor->getHealth() <= 0) continue;
        survivor->changeHealth(perMille(survivor->getHealth(), grow->getCounterA()), 0, false);
        m_view->showSkillIcon(other->getRow(), other->getColumn(), 11, start + e);
        m_view->playPowerUp(other->getRow(), other->getColumn(), start + e + kSkillIcon);
        m_view->showHealth(other->getRow(), other->getColumn(), survivor->getHealth(), start + e + kSkillIcon + kPowerUp);
        d = kSkillIcon + kPowerUp;
    }
    int32_t value = 0;
    if (playerSkillFires(8, &value)) {
        m_fight->addMana(value);
        m_view->playShards(true, row, column, start + e + d);
    }
    if (playerSkillFires(12, &value)) {
        m_fight->addStrength(perMille(m_fight->getMaxStrength(), value));
        m_view->playShards(false, row, column, start + e + d);
    }
    return e + d;
}

float LevelCombatRules::afterHealthChange(LevelSlot* slot, CampaignEnemyData* enemy, float start)
{
    const int32_t row = slot->getRow();
    const int32_t column = slot->getColumn();
    m_view->playFog(row, column, start);
    if (enemy->getHealth() > 0) {
        m_view->showHealth(row, column, enemy->getHealth(), start);
        return 0;
    }
    m_view->showExp(row, column, enemy->getBigParam(), start);
    m_view->removeEnemy(row, column, start);
    LevelSlotDrop* drop = slot->getDrop();
    if (drop == nullptr) return 0;
    if (drop->getType() != 0) return showDrop(drop, row, column, -1, -1, start);
    m_fight->addLoot(drop->getReward());
    m_view->showReward(drop->getReward(), row, column, start);
    return 0;
}

float LevelCombatRules::vanish(LevelSlot* slot, float start)
{
    CampaignEnemyData* enemy = slot->getEnemy();
    if (enemy == nullptr || enemy->findSkill(5) == nullptr) return 0;
    HeldEnemy held(enemy);
    enemy->clearHealthAndArmor();
    const float dying = die(slot, enemy, true, start);
    return dying + afterHealthChange(slot, enemy, start);
}

float LevelCombatRules::playEnemyReactions(float start)
{
    FloorCombatData* current = floor();
    bool moveLeft = false;
    CCArray* cornered = CCArray::create();
    for (int32_t r = 0; r < FloorCombatData::kRows; ++r) {
        for (int32_t c = 0; c < FloorCombatData::kColumns; ++c) {
            LevelSlot* slot = current->getSlot(r, c);
            if (!slot->isRevealed()) {
                if (!current->isTouchBlocked(r, c)) moveLeft = true;
            } else if (CampaignEnemyData* enemy = slot->getEnemy()) {
                if (enemy->findSkill(5) != nullptr)
                    cornered->addObject(slot);
                else if (!current->isTouchBlocked(r, c))
                    moveLeft = true;
            }
        }
    }
    float first = 0;
    if (!moveLeft) {
        for (unsigned int i = 0; i < cornered->count(); ++i) first = std::max(first, vanish(slotAt(cornered, i), start));
    }
    float second = 0;
    CCArray* enemies = current->getRevealedEnemySlots();
    for (unsigned int i = 0; i < enemies->count(); ++i) {
        LevelSlot* slot = slotAt(enemies, i);
        if (slot->getEnemy()->findSkill(5) != nullptr && current->areNeighboursRevealed(slot->getRow(), slot->getColumn()))
            second = std::max(second, vanish(slot, start + first));
    }
    return first + second;
}

void LevelCombatRules::endTurn()
{
    FloorCombatData* current = floor();
    if (current == nullptr) return;
    const float t = m_fight->getAnimationTime();
    float longest = 0;
    current->decreaseAllBlocks();
    CCArray* enemies = current->getRevealedEnemySlots();
    for (unsigned int i = 0; i < enemies->count(); ++i) {
        LevelSlot* slot = slotAt(enemies, i);
        CampaignEnemyData* enemy = slot->getEnemy();
        CCArray* skills = enemy->getSkills();
        for (unsigned int k = 0; k < skills->count(); ++k) {
            auto* skill = static_cast<CampaignEnemySkillData*>(skills->objectAtIndex(k));
            if (skill->getSkillId() == 9) {
                if (!skill->tickCountdown()) continue;
                enemy->changeHealth(perMille(enemy->getHealth(), skill->getCounterA()), 0, false);
                m_view->showSkillIcon(slot->getRow(), slot->getColumn(), 9, t);
                m_view->playPowerUp(slot->getRow(), slot->getColumn(), t + kSkillIcon);
                m_view->showHealth(slot->getRow(), slot->getColumn(), enemy->getHealth(), t + kSkillIcon + kPowerUp);
                longest = std::max(longest, kSkillIcon + kPowerUp);
            } else if (skill->getSkillId() == 3) {
                float strike = 0;
                if (skill->tickCountdown()) {
                    m_fight->addStrength(-enemy->getHealth());
                    strike = m_view->playCountdownAttack(slot->getRow(), slot->getColumn(), t);
                    longest = std::max(longest, strike);
                }
                m_view->refreshCountdown(slot->getRow(), slot->getColumn(), t + strike);
            }
        }
    }
    if (CampaignEnemySkillData* curse = current->getCurseSource(20)) {
        loseStrengthShare(curse->getCounterA());
        for (int32_t r = 0; r < FloorCombatData::kRows; ++r) {
            for (int32_t c = 0; c < FloorCombatData::kColumns; ++c) {
                LevelSlotDrop* drop = current->getSlot(r, c)->getDrop();
                CurseData* data = drop != nullptr ? drop->getCurseData() : nullptr;
                if (data == nullptr || data->getSource() == nullptr || data->getSource()->getSkillId() != 20 ||
                    !current->isRevealedEmpty(r, c))
                    continue;
                m_view->showCurseDamage(r, c, t + longest);
            }
        }
        longest += kCurseDamage;
    }
    addAnimationTime(longest);
}

void LevelCombatRules::resetTurn()
{
    m_fight->setAnimationTime(0);
    m_fight->setScreenFlag2(false);
}

void LevelCombatRules::applyFloorSkills()
{
    if (CampaignSkillData* mana = m_fight->getCampaignSkill(14)) {
        m_fight->addMana(mana->getValueA());
        m_view->refreshMana();
    }
    if (CampaignSkillData* strength = m_fight->getCampaignSkill(9)) {
        m_fight->addStrength(perMille(m_fight->getMaxStrength(), strength->getValueA()));
        m_view->setStrengthDisplay(m_fight->getStrength());
    }
}

void LevelCombatRules::openStartTiles()
{
    FloorCombatData* current = floor();
    if (current == nullptr) return;
    if (LevelSlot* entrance = current->getEntranceSlot()) addAnimationTime(openTile(entrance, false));
    CCArray* enemies = current->getEnemySlots();
    for (unsigned int i = 0; i < enemies->count(); ++i) {
        LevelSlot* slot = slotAt(enemies, i);
        if (!slot->isRevealed() && slot->getEnemy()->findSkill(16) != nullptr) addAnimationTime(openTile(slot, false));
    }
    setInputLocked(false);
}

float LevelCombatRules::showDrop(LevelSlotDrop* drop, int32_t row, int32_t column, int32_t fromRow, int32_t fromColumn,
                                 float start)
{
    const int32_t type = drop->getType();
    const bool flies = type == 9 || (type == 4 && fromRow != -1);
    const float flight = flies ? kDropFlight : 0;
    m_view->showDrop(drop, row, column, flies ? fromRow : -1, flies ? fromColumn : -1, start);
    float effect = 0;
    if (type == 4 && drop->getFlagData() != nullptr) {
        if (drop->getFlagData()->getValue() == 1)
            effect = powerUpAllEnemies(m_fight->getFlagParam(), -1, 1, start + flight);
        else if (drop->getFlagData()->getValue() == 2)
            effect = shieldAllEnemies(1, start + flight);
    } else if (type == 9 && drop->getCurseData() != nullptr) {
        CampaignEnemySkillData* source = drop->getCurseData()->getSource();
        if (source != nullptr && source->getSkillId() == 4 && floor()->countCurses(4) == 1)
            effect = powerUpAllEnemies(source->getCounterA(), 4, 0, start + flight);
    }
    return flight + effect;
}

float LevelCombatRules::powerUpAllEnemies(int32_t perMilleValue, int32_t skillId, int32_t kind, float delay)
{
    float longest = 0;
    CCArray* enemies = floor()->getRevealedEnemySlots();
    for (unsigned int i = 0; i < enemies->count(); ++i) {
        LevelSlot* slot = slotAt(enemies, i);
        CampaignEnemyData* enemy = slot->getEnemy();
        if (kind == 1 && enemy->hasArmor()) continue;
        enemy->changeHealth(perMille(enemy->getHealth(), perMilleValue), kind, false);
        float icon = 0;
        if (skillId != -1 && kind != 1) {
            m_view->showSkillIcon(slot->getRow(), slot->getColumn(), skillId, delay);
            icon = kSkillIcon;
        }
        m_view->playPowerUp(slot->getRow(), slot->getColumn(), delay + icon);
        m_view->showHealth(slot->getRow(), slot->getColumn(), enemy->getHealth(), delay + icon + kPowerUp);
        longest = std::max(longest, icon + kPowerUp);
    }
    return longest;
}

float LevelCombatRules::shieldAllEnemies(int32_t flag, float delay)
{
    if (flag != 1) return 0;
    float time = 0;
    CCArray* enemies = floor()->getRevealedEnemySlots();
    for (unsigned int i = 0; i < enemies->count(); ++i) {
        LevelSlot* slot = slotAt(enemies, i);
        CampaignEnemyData* enemy = slot->getEnemy();
        if (enemy->hasStatus() || enemy->isStateActive() || enemy->isStateDone()) continue;
        enemy->activateState();
        m_view->playGainShield(slot->getRow(), slot->getColumn(), delay);
        time = kGainShield;
    }
    return time;
}

float LevelCombatRules::resisted(LevelSlot* slot, int32_t skillId, float first, float start)
{
    m_view->showSkillIcon(slot->getRow(), slot->getColumn(), skillId, start + first);
    m_view->playResist(slot->getRow(), slot->getColumn(), start + first + kSkillIcon);
    return first + kSkillIcon + kResist;
}

float LevelCombatRules::scrollDamage(LevelSlot* slot, CampaignEnemyData* enemy, float first, float start)
{
    enemy->changeHealth(-perMille(enemy->getHealth(), m_fight->getMorale()), 0, true);
    float x = first;
    if (enemy->getHealth() <= 0) x += die(slot, enemy, true, start + x);
    return x + afterHealthChange(slot, enemy, start + x);
}

float LevelCombatRules::useBanish(LevelSlot* slot, float start)
{
    CampaignEnemyData* enemy = slot->getEnemy();
    if (enemy == nullptr) return 0;
    HeldEnemy held(enemy);
    m_view->playBanish(slot->getRow(), slot->getColumn(), start);
    if (enemy->findSkill(12) != nullptr || enemy->findSkill(5) != nullptr)
        return resisted(slot, enemy->findSkill(12) != nullptr ? 12 : 5, kBanish, start);
    FloorCombatData* current = floor();
    if (enemy->hasStatus() &&
        enemy->isLastEnemyOfLevel(m_fight->getCurrentFloorIndex(), static_cast<int32_t>(m_fight->getFloors()->count()),
                                  current->getEnemies())) {
        enemy->finishState();
        m_view->playShieldBreak(slot->getRow(), slot->getColumn(), start + kBanish);
        return kBanish + kShieldBreak;
    }
    return scrollDamage(slot, enemy, kBanish, start);
}

float LevelCombatRules::useFireBall(LevelSlot* slot, int32_t fromRow, int32_t fromColumn, float start)
{
    CampaignEnemyData* enemy = slot->getEnemy();
    if (enemy == nullptr) return 0;
    HeldEnemy held(enemy);
    m_view->playFireBall(fromRow, fromColumn, slot->getRow(), slot->getColumn(), start);
    if (enemy->findSkill(12) != nullptr || enemy->findSkill(5) != nullptr)
        return resisted(slot, enemy->findSkill(12) != nullptr ? 12 : 5, kFireBall, start);
    return scrollDamage(slot, enemy, kFireBall, start);
}

float LevelCombatRules::useBlaze(LevelSlot* slot, float start)
{
    CampaignEnemyData* enemy = slot->getEnemy();
    if (enemy == nullptr) return 0;
    HeldEnemy held(enemy);
    m_view->playBlaze(slot->getRow(), slot->getColumn(), start);
    if (enemy->findSkill(12) != nullptr || enemy->findSkill(5) != nullptr)
        return resisted(slot, enemy->findSkill(12) != nullptr ? 12 : 5, kBlaze, start);
    if (enemy->hasStatus()) {
        enemy->finishState();
        m_view->playShieldBreak(slot->getRow(), slot->getColumn(), start + kBlaze);
        return kBlaze + kShieldBreak;
    }
    return scrollDamage(slot, enemy, kBlaze, start);
}

float LevelCombatRules::useIceShackle(LevelSlot* slot, int32_t turns, float start)
{
    CampaignEnemyData* enemy = slot->getEnemy();
    if (enemy == nullptr) return 0;
    m_view->playIce(slot->getRow(), slot->getColumn(), start);
    if (enemy->findSkill(12) != nullptr) return resisted(slot, 12, kIce, start);
    enemy->addMark(turns);
    return kIce;
}

float LevelCombatRules::polymorph(LevelSlot* slot, int32_t perMilleValue, float start)
{
    CampaignEnemyData* enemy = slot->getEnemy();
    if (enemy == nullptr) return 0;
    const int32_t row = slot->getRow();
    const int32_t column = slot->getColumn();
    if (enemy->findSkill(12) != nullptr) {
        m_view->showSkillIcon(row, column, 12, start);
        m_view->playResist(row, column, start + kSkillIcon);
        return kSkillIcon + kResist;
    }
    m_view->playFog(row, column, start);
    enemy->setEnemy(CampaignEnemyCache::sharedCampaignEnemyCache()->getCampaignEnemy(0));
    enemy->changeHealth(-perMille(enemy->getHealth(), perMilleValue), 0, true);
    enemy->getSkills()->removeAllObjects();
    auto* sleeper = new CampaignEnemySkillData(18);
    enemy->getSkills()->addObject(sleeper);
    sleeper->release();
    m_view->refreshEnemyLook(row, column, start);
    m_view->showHealth(row, column, enemy->getHealth(), start);
    return kFog;
}
