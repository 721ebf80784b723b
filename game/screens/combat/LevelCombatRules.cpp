/*
 * Carries out the rules of a campaign fight: opening tiles, trading blows, scrolls, curses, flags,
 * pickups and what enemies do at the end of a turn. The fight's data changes at once, while each
 * picture is handed to the view with a start time. Most methods take such a start time and return
 * how long their own part lasts, without the start, so callers chain effects by adding and run
 * them side by side by taking the longest. Strength, mana, morale and the animation time live in
 * the shared fight, and the tiles in its current floor. endTurn() starts at the stored animation
 * time and extends it, and resetTurn() clears it.
 */
#include "screens/combat/LevelCombatRules.h"

#include <algorithm>
#include <limits>

#include "core/CCArray.h"
#include "core/CCInteger.h"
#include "data/campaign/CampaignEnemyCache.h"
#include "data/campaign/CampaignEnemyData.h"
#include "data/campaign/CampaignEnemySkillData.h"
#include "data/campaign/CampaignSkillCache.h"
#include "data/campaign/CampaignSkillData.h"
#include "data/campaign/CurseData.h"
#include "data/campaign/FlagData.h"
#include "data/items/Scroll.h"
#include "data/items/ScrollData.h"
#include "framework/MIRandom.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"
#include "model/campaign/FloorCombatData.h"
#include "model/campaign/LevelCombatData.h"
#include "model/campaign/LevelSlot.h"
#include "model/campaign/LevelSlotDrop.h"
#include "screens/combat/LevelCombatView.h"
#include "screens/common/Retained.h"

namespace {

using namespace LevelCombatTimes;

// Keeps an enemy alive while a rule runs on, after its slot has let go of it.
class HeldEnemy
{
public:
    // Null is accepted, so callers needn't check before holding.
    explicit HeldEnemy(CampaignEnemyData* enemy) : m_enemy(enemy)
    {
        if (m_enemy != nullptr) m_enemy->retain();
    }
    ~HeldEnemy()
    {
        if (m_enemy != nullptr) m_enemy->release();
    }
    // A copy would release the enemy a second time for a single retain.
    HeldEnemy(const HeldEnemy&) = delete;
    HeldEnemy& operator=(const HeldEnemy&) = delete;
    CampaignEnemyData* get() const { return m_enemy; }

private:
    CampaignEnemyData* m_enemy;
};

// The cast is unchecked: the array must hold slots, and i must be below its count.
LevelSlot* slotAt(CCArray* slots, unsigned int i)
{
    return static_cast<LevelSlot*>(slots->objectAtIndex(i));
}

int32_t typeOf(const CampaignEnemyData* enemy)
{
    return enemy->getParam();
}

}  // namespace

// Gives value * perMilleValue / 1000, with each part rounded toward zero and the result held at
// the 64 bit limits. For 12345 at 300 the thousands give 12 * 300 = 3600 and the rest gives 345 *
// 300 / 1000 = 103, together 3703.
int64_t LevelCombatRules::perMille(int64_t value, int64_t perMilleValue)
{
    // Split so that the product does not leave 64 bits before the division for any health.
    const int64_t whole = value / 1000;
    const int64_t rest = value % 1000;
    int64_t product = 0;
    // After an overflow the product is no use, so the sign of the limit is worked out from the two
    // operands.
    if (__builtin_mul_overflow(whole, perMilleValue, &product)) {
        const bool negative = (value < 0) != (perMilleValue < 0);
        return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    }
    int64_t sum = 0;
    // Quotient and remainder share the sign of value, so both parts point the same way and the
    // product's sign tells which limit was passed.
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

// True once openTile() has counted a player's touch as a turn, until resetTurn() clears it.
bool LevelCombatRules::isTurnPassed() const
{
    return m_fight->getScreenFlag2();
}

// The roll, scaled to 100, must fall strictly below percent: 30 accepts rolls under 30. Each call
// draws a new number, so asking twice is two separate chances.
bool LevelCombatRules::chance(int32_t percent) const
{
    return MIRandom::unit() * 100 < static_cast<float>(percent);
}

bool LevelCombatRules::chancePerMille(int32_t perMilleValue) const
{
    return MIRandom::unit() * 1000 < static_cast<float>(perMilleValue);
}

// Value B is the chance in percent and value A the strength of the effect. A skill that isn't in
// force fails without a roll. valueA is written on success alone, so callers must not read it
// after a false.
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

// The share is taken from the current strength, not the maximum: 200 per mille of 5000 costs 1000,
// and the same loss again costs 800.
void LevelCombatRules::loseStrengthShare(int32_t perMilleValue)
{
    const int64_t loss = perMille(m_fight->getStrength(), perMilleValue);
    m_fight->addStrength(-loss);
    m_view->showStrengthChange(-loss);
    m_view->setStrengthDisplay(m_fight->getStrength());
}

// Uncovers a tile and plays out everything that follows: a possible free strike elsewhere, the
// price of a blocked tile, then either the enemy's arrival with its skills or the drop that lay
// there. Calls with byPlayer false skip the touch check and don't count as a turn.
float LevelCombatRules::openTile(LevelSlot* slot, bool byPlayer)
{
    FloorCombatData* current = floor();
    const int32_t row = slot->getRow();
    const int32_t column = slot->getColumn();
    // A refused touch leaves before the turn flag is set, so it costs the player nothing.
    if (byPlayer && current->isTouchBlocked(row, column)) {
        m_view->refuseTouch(row, column, false);
        return 0;
    }
    float d = 0;
    int32_t value = 0;
    // Player skill 7 strikes a random enemy that is already in view, before this tile opens. The
    // enemy doesn't strike back. A value of 1500 adds 500 morale for this one exchange and takes
    // the same 500 off afterwards.
    if (playerSkillFires(7, &value)) {
        if (LevelSlot* target = current->getRandomRevealedEnemySlot(nullptr)) {
            m_fight->addMorale(value - 1000);
            d = exchange(target, false, true, 0);
            m_fight->addMorale(-(value - 1000));
        }
    }
    if (slot->isBlocked()) {
        // The price is a share of the strength left after anything above, and it is paid before
        // the tile shows what it holds.
        loseStrengthShare(slot->getBlocker()->getCounterA());
        m_view->showCurseDamage(row, column, d);
        d += kCurseDamage;
    }
    // From here on the tile counts as revealed, so effects below that go through all revealed
    // enemies reach the new one too.
    slot->setRevealed(true);
    m_view->clearCell(row, column);
    if (CampaignEnemyData* enemy = slot->getEnemy()) {
        // A strike further down can kill the enemy and empty the slot, yet its skills are still
        // looked up afterwards.
        HeldEnemy held(enemy);
        m_view->revealEnemy(row, column);
        // What played before runs alongside the enemy's arrival and is not counted.
        d = 0;
        CampaignSkillData* turn = m_fight->getCampaignSkill(15);
        // The last enemy of the level is exempt. This comes before the other skill checks because
        // polymorph() replaces the enemy's skill list, and they should see the new one.
        if (turn != nullptr &&
            !enemy->isLastEnemyOfLevel(m_fight->getCurrentFloorIndex(), static_cast<int32_t>(m_fight->getFloors()->count()),
                                       current->getEnemies()) &&
            chance(turn->getValueB()))
            d = polymorph(slot, turn->getValueA(), 0);
        // Enemy skill 10 plants a flag on an empty revealed tile. Without such a tile a successful
        // roll has no effect.
        if (CampaignEnemySkillData* skill = enemy->findSkill(10); skill != nullptr && chance(skill->getCounterB())) {
            if (LevelSlot* empty = current->getRandomEmptyRevealedSlot()) {
                auto* flag = new FlagData(1, m_fight->getScrollParam());
                LevelSlotDrop* drop = LevelSlotDrop::create(4, flag);
                // The flag was made with new, so this code's reference is given up once the drop
                // has been built around it. The drop is released in the same way after the slot
                // has taken it.
                flag->release();
                empty->setDrop(drop);
                drop->release();
                d += showDrop(drop, empty->getRow(), empty->getColumn(), row, column, d);
            }
        }
        // An enemy with armour is passed over, as in powerUpAllEnemies(), so the bonus isn't
        // stacked when a flag planted just above has already reached it.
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
        // A curse 4 already lying on the floor strengthens newcomers here, since showDrop() does
        // so for enemies in view when the first one lands. The check must stay ahead of the
        // enemy's own curses below: a first curse 4 laid there reaches this enemy through
        // showDrop(), and would count twice if looked for afterwards.
        if (current->countCurses(4) > 0) {
            CampaignEnemySkillData* curse = current->getCurseSource(4);
            enemy->changeHealth(perMille(enemy->getHealth(), curse->getCounterA()), 0, false);
            m_view->showSkillIcon(row, column, 4, d);
            m_view->playPowerUp(row, column, d + kSkillIcon);
            d += kSkillIcon + kPowerUp;
        }
        // Curses laid by one enemy all start at the same moment, so the longest is counted and not
        // the sum.
        float curses = 0;
        CCArray* ids = CampaignSkillCache::createSkillIdList();
        for (unsigned int i = 0; i < ids->count(); ++i) {
            CampaignEnemySkillData* skill = enemy->findSkill(static_cast<CCInteger*>(ids->objectAtIndex(i))->getValue());
            if (skill == nullptr || !chance(skill->getCounterB())) continue;
            // The tile is drawn anew for each curse because the previous one has filled its own.
            // When none is left, the remaining curses are dropped.
            LevelSlot* empty = current->getRandomEmptyRevealedSlot();
            if (empty == nullptr) continue;
            // Like every scroll and flag, a curse costs the fight's scroll parameter at first.
            auto* curse = new CurseData(skill, m_fight->getScrollParam());
            LevelSlotDrop* drop = LevelSlotDrop::create(9, curse);
            curse->release();
            empty->setDrop(drop);
            drop->release();
            curses = std::max(curses, showDrop(drop, empty->getRow(), empty->getColumn(), row, column, d));
        }
        d += curses;
        // Player skill 0 is a free strike at the enemy just uncovered, with the same temporary
        // morale as skill 7.
        if (playerSkillFires(0, &value)) {
            m_fight->addMorale(value - 1000);
            d += exchange(slot, false, true, d);
            m_fight->addMorale(-(value - 1000));
        }
        // Enemy skill 2 strikes as soon as it is seen. Comparing the slot's enemy leaves out one
        // that the free strike has just killed.
        if (enemy->findSkill(2) != nullptr && slot->getEnemy() == enemy) {
            m_view->showSkillIcon(row, column, 2, d);
            d += kSkillIcon + exchange(slot, true, false, d + kSkillIcon);
        }
    } else if (LevelSlotDrop* drop = slot->getDrop()) {
        // A drop under an enemy isn't handled here. It comes to light in afterHealthChange() when
        // that enemy dies.
        if (drop->getType() != 0) {
            d += showDrop(drop, row, column, -1, -1, d);
        } else {
            m_fight->addLoot(drop->getReward());
            m_view->showReward(drop->getReward(), row, column, d);
        }
    }
    // Uncovering a drop of type 7 is free. Any other touch by the player that got this far uses up
    // the turn.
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

// Plays one trade of blows from time c and returns its length without c. The enemy goes first if
// enemyStrikes, then the player if playerStrikes and still standing. Extra strikes set off by
// skills and curses are nested calls with one side switched off, which keeps them from setting off
// the same extras again.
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
        // Enemy skill 13 takes all the mana, but needs at least 1 to take. The data changes now,
        // while the drain is shown after the blow.
        if (enemy->findSkill(13) != nullptr && m_fight->getMana() >= 1) {
            m_fight->addMana(-m_fight->getMana());
            m_view->showSkillIcon(row, column, 13, c);
            t = kSkillIcon;
            drained = true;
        }
        // Kept in 64 bits all the way: a strong enemy must never wrap into a heal.
        int64_t damage = enemy->getHealth();
        // Curse 6 may replace the enemy's health as damage with the player's whole strength: at
        // 800 strength the blow takes 800 and leaves nothing. Its chance is in per mille, unlike
        // the percent chances around it.
        if (CampaignEnemySkillData* curse = current->getCurseSource(6); curse != nullptr && chancePerMille(curse->getCounterA())) {
            m_view->showSkillIcon(row, column, 6, c + t);
            damage = m_fight->getStrength();
            t += kSkillIcon;
        }
        m_fight->addStrength(-damage);
        t += m_view->playEnemyAttack(-damage, typeOf(enemy), row, column, m_fight->getStrength(), c + t);
        if (drained) m_view->playManaDrain(c + t);
        // Skill 19 repeats the blow with the same damage, including one raised by curse 6.
        if (CampaignEnemySkillData* twice = enemy->findSkill(19); twice != nullptr && chance(twice->getCounterB())) {
            m_view->showSkillIcon(row, column, 19, c + t);
            m_fight->addStrength(-damage);
            t += kSkillIcon + m_view->playEnemyAttack(-damage, typeOf(enemy), row, column, m_fight->getStrength(),
                                                      c + t + kSkillIcon);
        }
        // One-sided strikes end here, before curse 8 is looked at. Otherwise the strike that curse
        // 8 adds could add another in turn.
        if (!playerStrikes) return t;
        if (current->countCurses(8) > 0) {
            if (LevelSlot* other = current->getRandomRevealedEnemySlot(enemy)) {
                m_view->showSkillIcon(row, column, 8, c + t);
                t += kSkillIcon + exchange(other, true, false, c + t + kSkillIcon);
            }
        }
    }
    // A player brought to zero or below doesn't strike back.
    if (!playerStrikes || m_fight->getStrength() <= 0) return t;
    t += m_view->playPlayerAttack(row, column, c + t);
    LevelSlot* target = slot;
    // Enemy skill 0 turns the player's blow onto another revealed enemy. If there is no other, the
    // blow lands where it was aimed.
    if (CampaignEnemySkillData* turn = enemy->findSkill(0); turn != nullptr && chance(turn->getCounterB())) {
        if (LevelSlot* other = current->getRandomRevealedEnemySlot(enemy)) {
            target = other;
            m_view->showSkillIcon(row, column, 0, c + t);
            t += kSkillIcon + m_view->playRedirect(row, column, other->getRow(), other->getColumn(), c + t + kSkillIcon);
        }
    }
    CampaignEnemyData* struck = target->getEnemy();
    // The struck enemy may be a different one from the enemy held above, so it needs its own hold
    // before die() empties its slot.
    HeldEnemy heldStruck(struck);
    CampaignEnemySkillData* curse21 = current->getCurseSource(21);
    const bool untouchable = struck->findSkill(5) != nullptr;
    // Skill 5 resists without a roll; curse 21 resists by its percent. The icon appears on the
    // touched tile even if the blow was turned. Returning here also skips the follow-up strike of
    // player skill 6.
    if (untouchable || (curse21 != nullptr && chance(curse21->getCounterA()))) {
        m_view->showSkillIcon(row, column, untouchable ? 5 : 21, c + t);
        m_view->playResist(row, column, c + t + kSkillIcon);
        return t + kSkillIcon + kResist;
    }
    // A shield takes the whole blow: it breaks and the health stays as it was, whatever the
    // morale.
    if (struck->hasStatus()) {
        struck->finishState();
        m_view->playShieldBreak(target->getRow(), target->getColumn(), c + t);
        t += kShieldBreak;
    } else {
        // Morale is the share of the struck enemy's current health that is lost, in per mille.
        // With 400 health, a morale of 1000 gives -400 and one of 700 gives -280.
        int64_t damage = -perMille(struck->getHealth(), m_fight->getMorale());
        // The thresholds look at the touched enemy, even when the strike was turned.
        const int64_t threshold = perMille(enemy->getMaxHealth(), m_fight->getParam7());
        // Guard 22 works from the threshold upward and takes its counter off the blow: with
        // counter 300 a damage of -400 becomes -280. Curse 14 below needs more than the threshold
        // and scales by its counter directly. Both can apply, one after the other.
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
        // die() has to run first because it may bring the enemy back. afterHealthChange() then
        // sees health above zero and shows it, instead of removing the enemy.
        if (struck->getHealth() <= 0) t += die(target, struck, false, c + t);
        t += afterHealthChange(target, struck, c + t);
    }
    int32_t value = 0;
    // Player skill 6 adds a strike at another enemy after a trade in which both sides took part.
    // The nested strike passes false for the enemy's side, so it can't set off a further one.
    if (enemyStrikes && playerSkillFires(6, &value)) {
        if (LevelSlot* other = current->getRandomRevealedEnemySlot(enemy)) {
            m_fight->addMorale(value - 1000);
            t += exchange(other, false, true, c + t);
            m_fight->addMorale(-(value - 1000));
        }
    }
    return t;
}

// Settles a death in the data: a comeback if allowed, otherwise the slot is emptied and the skills
// that answer to a death are run. Callers must hold the enemy, as the slot lets go of it, and must
// call afterHealthChange() for the pictures of its removal.
float LevelCombatRules::die(LevelSlot* slot, CampaignEnemyData* enemy, bool noResurrection, float start)
{
    const int32_t row = slot->getRow();
    const int32_t column = slot->getColumn();
    CampaignEnemySkillData* comeBack = enemy->findSkill(1);
    // Player skill 3 prevents a comeback. It stands last, so it is rolled only when the enemy
    // would otherwise return.
    if (comeBack != nullptr && comeBack->getCountdown() >= 1 && !noResurrection && !playerSkillFires(3)) {
        comeBack->tickCountdown();
        // The health comes back to the maximum; a bonus it had stays on top of it.
        const int64_t bonus = -enemy->changeHealth(0, 1, false);
        // Measured from the present health, which may be below zero: at -20 with a maximum of 500
        // the change is 520.
        enemy->changeHealth(enemy->getMaxHealth() - enemy->getHealth(), 0, false);
        if (bonus > 0) enemy->changeHealth(bonus, 1, false);
        m_view->showSkillIcon(row, column, 1, start);
        m_view->playResurrect(row, column, start + kSkillIcon);
        m_view->refreshSkillTip(row, column, start + kComeBack);
        return kComeBack;
    }
    // Emptied before the survivors are gathered, so the dead enemy isn't among them.
    slot->setEnemy(nullptr);
    m_fight->onEnemyKilled(enemy);
    float e = 0;
    float d = 0;
    FloorCombatData* current = floor();
    // Skill 17 closes the tiles around the dead enemy. The skill itself goes along as the source,
    // so it must outlive the call.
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
        // An enemy at zero or below may still sit in its slot while its own death is being
        // settled, and must not grow back.
        if (grow == nullptr || survivor->getHealth() <= 0) continue;
        survivor->changeHealth(perMille(survivor->getHealth(), grow->getCounterA()), 0, false);
        m_view->showSkillIcon(other->getRow(), other->getColumn(), 11, start + e);
        m_view->playPowerUp(other->getRow(), other->getColumn(), start + e + kSkillIcon);
        // Set and not added up: all survivors with skill 11 grow at the same moment.
        d = kSkillIcon + kPowerUp;
    }
    int32_t value = 0;
    // Skill 8 gives a fixed amount of mana, while skill 12 below gives a share of the maximum
    // strength. Their shards fly after the effects above but add nothing to the returned time.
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

// Shows what a change of health led to, so the data must be settled first. A living enemy gets its
// new number; a dead one gives its experience, is removed and uncovers the drop beneath it. Only a
// drop that isn't a reward adds time.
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

// Removes an enemy without a blow and without a comeback. The slot must hold an enemy. Both halves
// start together, yet their times are added, so the result is an upper bound on the two.
float LevelCombatRules::vanish(LevelSlot* slot, float start)
{
    CampaignEnemyData* enemy = slot->getEnemy();
    HeldEnemy held(enemy);
    enemy->clearHealthAndArmor();
    const float dying = die(slot, enemy, true, start);
    return dying + afterHealthChange(slot, enemy, start);
}

// Enemies with skill 5 resist the player's blows and could leave a floor with nothing to do. They
// go in two steps: all of them when no move is left, then each one whose neighbours are all
// revealed.
float LevelCombatRules::playEnemyReactions(float start)
{
    FloorCombatData* current = floor();
    bool moveLeft = false;
    CCArray* cornered = CCArray::create();
    for (int32_t r = 0; r < FloorCombatData::kRows; ++r) {
        for (int32_t c = 0; c < FloorCombatData::kColumns; ++c) {
            LevelSlot* slot = current->getSlot(r, c);
            // A move is a hidden tile that may be touched, or a revealed enemy without skill 5
            // that may be touched.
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
    // Read after the first vanishings: an enemy gone there is not vanished (and counted) again.
    CCArray* enemies = current->getRevealedEnemySlots();
    // Emptying one slot doesn't disturb the rest: vanish() clears the slot it is given, so later
    // entries still hold their enemies.
    for (unsigned int i = 0; i < enemies->count(); ++i) {
        LevelSlot* slot = slotAt(enemies, i);
        if (slot->getEnemy()->findSkill(5) != nullptr && current->areNeighboursRevealed(slot->getRow(), slot->getColumn()))
            second = std::max(second, vanish(slot, start + first));
    }
    return first + second;
}

// Runs what happens by itself after a turn. Everything starts at t, when the turn's own animations
// are over; growth and countdown strikes run side by side, and curse 20 follows the longest of
// them.
void LevelCombatRules::endTurn()
{
    FloorCombatData* current = floor();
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
                // Growth waits until the countdown reports that it has come due. With counter 100,
                // an enemy of 1000 health then gains 100.
                if (!skill->tickCountdown()) continue;
                enemy->changeHealth(perMille(enemy->getHealth(), skill->getCounterA()), 0, false);
                m_view->showSkillIcon(slot->getRow(), slot->getColumn(), 9, t);
                m_view->playPowerUp(slot->getRow(), slot->getColumn(), t + kSkillIcon);
                longest = std::max(longest, kSkillIcon + kPowerUp);
            } else if (skill->getSkillId() == 3) {
                float strike = 0;
                if (skill->tickCountdown()) {
                    // The countdown strike costs the player the enemy's current health, including
                    // growth from a skill 9 standing earlier in its list.
                    m_fight->addStrength(-enemy->getHealth());
                    strike = m_view->playCountdownAttack(slot->getRow(), slot->getColumn(), t);
                    longest = std::max(longest, strike);
                }
                // Refreshed every turn, after the strike if there was one and at t otherwise.
                m_view->refreshCountdown(slot->getRow(), slot->getColumn(), t + strike);
            }
        }
    }
    if (CampaignEnemySkillData* curse = current->getCurseSource(20); curse != nullptr) {
        // Charged once per turn however many curses 20 lie on the floor. The loop below merely
        // shows the damage on each of their tiles.
        loseStrengthShare(curse->getCounterA());
        for (int32_t r = 0; r < FloorCombatData::kRows; ++r) {
            for (int32_t c = 0; c < FloorCombatData::kColumns; ++c) {
                LevelSlotDrop* drop = current->getSlot(r, c)->getDrop();
                CurseData* data = drop != nullptr ? drop->getCurseData() : nullptr;
                if (data == nullptr || data->getSource()->getSkillId() != 20) continue;
                m_view->showCurseDamage(r, c, t + longest);
            }
        }
        longest += kCurseDamage;
    }
    // Added to the stored time, so whatever reads it next waits for these effects too.
    addAnimationTime(longest);
}

void LevelCombatRules::resetTurn()
{
    m_fight->setAnimationTime(0);
    m_fight->setScreenFlag2(false);
}

// Skill 14 gives its value as plain mana, while skill 9 gives a share of the maximum strength: 200
// per mille of 3000 is 600.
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

// Shows a drop and sets off what its arrival means for the enemies in view. The slot must already
// hold the drop, because the curse test below counts what lies on the floor.
float LevelCombatRules::showDrop(LevelSlotDrop* drop, int32_t row, int32_t column, int32_t fromRow, int32_t fromColumn,
                                 float start)
{
    const int32_t type = drop->getType();
    // A curse flies in from the enemy that laid it. A flag flies when a source tile is given, and
    // simply appears when uncovered, with -1 as its source.
    const bool flies = type == 9 || (type == 4 && fromRow != -1);
    const float flight = flies ? kDropFlight : 0;
    m_view->showDrop(drop, row, column, flies ? fromRow : -1, flies ? fromColumn : -1, start);
    float effect = 0;
    if (type == 4) {
        if (drop->getFlagData()->getValue() == 1)
            effect = powerUpAllEnemies(m_fight->getFlagParam(), -1, 1, start + flight);
        else if (drop->getFlagData()->getValue() == 2)
            effect = shieldAllEnemies(1, start + flight);
    } else if (type == 9) {
        CampaignEnemySkillData* source = drop->getCurseData()->getSource();
        // Only the first curse 4 strengthens the enemies in view; a second adds nothing.
        // removeCurseOrFlag() mirrors this by weakening them when the last one goes.
        if (source->getSkillId() == 4 && floor()->countCurses(4) == 1)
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
        // Kind 1 gives its bonus just to enemies without armour, so a second flag doesn't raise it
        // again.
        if (kind == 1 && enemy->hasArmor()) continue;
        enemy->changeHealth(perMille(enemy->getHealth(), perMilleValue), kind, false);
        float icon = 0;
        // A skillId of -1 means there is no icon to show, and the growth then starts at once.
        if (skillId != -1 && kind != 1) {
            m_view->showSkillIcon(slot->getRow(), slot->getColumn(), skillId, delay);
            icon = kSkillIcon;
        }
        m_view->playPowerUp(slot->getRow(), slot->getColumn(), delay + icon);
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
        // Enemies whose shield is up, waiting or already spent are passed over, so a shield isn't
        // given twice.
        if (enemy->hasStatus() || enemy->isStateActive() || enemy->isStateDone()) continue;
        enemy->activateState();
        m_view->playGainShield(slot->getRow(), slot->getColumn(), delay);
        time = kGainShield;
    }
    return time;
}

// The common ending for a resisted scroll: icon and resist follow the scroll's own animation of
// length first, which is included in the result.
float LevelCombatRules::resisted(LevelSlot* slot, int32_t skillId, float first, float start)
{
    m_view->showSkillIcon(slot->getRow(), slot->getColumn(), skillId, start + first);
    m_view->playResist(slot->getRow(), slot->getColumn(), start + first + kSkillIcon);
    return first + kSkillIcon + kResist;
}

// Like a blow in exchange(), this takes morale's share of the current health, but without the
// thresholds or a comeback. Callers set the scroll's power by changing morale around it through
// withPower().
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
    HeldEnemy held(enemy);
    m_view->playBanish(slot->getRow(), slot->getColumn(), start);
    if (enemy->findSkill(12) != nullptr || enemy->findSkill(5) != nullptr)
        return resisted(slot, enemy->findSkill(12) != nullptr ? 12 : 5, kBanish, start);
    FloorCombatData* current = floor();
    // A shield saves just the last enemy of the level from banishing. For any other enemy it makes
    // no difference.
    if (enemy->hasStatus() &&
        enemy->isLastEnemyOfLevel(m_fight->getCurrentFloorIndex(), static_cast<int32_t>(m_fight->getFloors()->count()),
                                  current->getEnemies())) {
        enemy->finishState();
        m_view->playShieldBreak(slot->getRow(), slot->getColumn(), start + kBanish);
        return kBanish + kShieldBreak;
    }
    return scrollDamage(slot, enemy, kBanish, start);
}

// Unlike useBlaze(), this doesn't ask about a shield: the damage goes to the health either way.
float LevelCombatRules::useFireBall(LevelSlot* slot, int32_t fromRow, int32_t fromColumn, float start)
{
    CampaignEnemyData* enemy = slot->getEnemy();
    HeldEnemy held(enemy);
    m_view->playFireBall(fromRow, fromColumn, slot->getRow(), slot->getColumn(), start);
    if (enemy->findSkill(12) != nullptr || enemy->findSkill(5) != nullptr)
        return resisted(slot, enemy->findSkill(12) != nullptr ? 12 : 5, kFireBall, start);
    return scrollDamage(slot, enemy, kFireBall, start);
}

float LevelCombatRules::useBlaze(LevelSlot* slot, float start)
{
    CampaignEnemyData* enemy = slot->getEnemy();
    HeldEnemy held(enemy);
    m_view->playBlaze(slot->getRow(), slot->getColumn(), start);
    if (enemy->findSkill(12) != nullptr || enemy->findSkill(5) != nullptr)
        return resisted(slot, enemy->findSkill(12) != nullptr ? 12 : 5, kBlaze, start);
    // Blaze is spent on the shield, and the health isn't touched.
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
    m_view->playIce(slot->getRow(), slot->getColumn(), start);
    // Skill 5 gives no protection here, unlike against the scrolls that do damage.
    if (enemy->findSkill(12) != nullptr) return resisted(slot, 12, kIce, start);
    enemy->addMark(turns);
    return kIce;
}

// Turns the enemy into entry 0 of the enemy cache, weakened by the given share and left with skill
// 18 alone. Skill 12 resists.
float LevelCombatRules::polymorph(LevelSlot* slot, int32_t perMilleValue, float start)
{
    CampaignEnemyData* enemy = slot->getEnemy();
    const int32_t row = slot->getRow();
    const int32_t column = slot->getColumn();
    if (enemy->findSkill(12) != nullptr) {
        m_view->showSkillIcon(row, column, 12, start);
        m_view->playResist(row, column, start + kSkillIcon);
        return kSkillIcon + kResist;
    }
    m_view->playFog(row, column, start);
    enemy->setEnemy(CampaignEnemyCache::sharedCampaignEnemyCache()->getCampaignEnemy(0));
    // Comes after the new data is set, so the share is taken from the health the enemy has as its
    // new self.
    enemy->changeHealth(-perMille(enemy->getHealth(), perMilleValue), 0, true);
    enemy->getSkills()->removeAllObjects();
    auto* sleeper = new CampaignEnemySkillData(18);
    enemy->getSkills()->addObject(sleeper);
    // The array keeps its own reference, so the one from new is given up.
    sleeper->release();
    m_view->showPolymorph(row, column);
    return kFog;
}

bool LevelCombatRules::isLastEnemy(CampaignEnemyData* enemy) const
{
    return enemy->isLastEnemyOfLevel(m_fight->getCurrentFloorIndex(), static_cast<int32_t>(m_fight->getFloors()->count()),
                                     floor()->getEnemies());
}

// Raises morale while strike runs and takes the same amount off again: power 1500 turns a morale
// of 800 into 1300 for that time. This is enough because strike changes the data at once and only
// its pictures are delayed.
template <class Strike>
float LevelCombatRules::withPower(int32_t power, Strike strike)
{
    m_fight->addMorale(power - 1000);
    const float time = strike();
    m_fight->addMorale(-(power - 1000));
    return time;
}

// Scrolls are priced by one charge count, curses and flags by another. Other drops cost nothing,
// and a price below zero is held at zero.
int32_t LevelCombatRules::costOf(LevelSlotDrop* drop) const
{
    FloorCombatData* current = floor();
    int32_t cost = 0;
    if (ScrollData* scroll = drop->getScrollData())
        cost = scroll->getRemainingTurns(current->getSkillCharge5());
    else if (CurseData* curse = drop->getCurseData())
        cost = curse->getRemainingTurns(current->getSkillCharge2());
    else if (FlagData* flag = drop->getFlagData())
        cost = flag->getRemainingTurns(current->getSkillCharge2());
    return std::max(0, cost);
}

// Asks at most one question per touch. Once the star question has been recorded, a reward still
// hidden is asked about on each touch.
void LevelCombatRules::touchStair(int32_t dropType)
{
    FloorCombatData* current = floor();
    Account* account = AccountCache::sharedAccountCache()->getCurrentAccount();
    if (!account->isTipShown(kStarPromptTip) && current->hasEnemy()) {
        // Recorded before the answer: the question is asked once per account.
        account->addShownTip(kStarPromptTip);
        m_view->askBeforeStair(dropType, "enter_next_port_star_prompt");
    } else if (current->hasHiddenDropOfType0()) {
        m_view->askBeforeStair(dropType, "enter_next_port_reward_prompt");
    } else {
        m_view->useStair(dropType);
    }
}

// Decides whether a scroll may be used now: no silence, enough mana, and a target where one is
// needed. Nothing is paid here, so a refusal or a pending aim costs nothing.
float LevelCombatRules::touchScroll(LevelSlot* slot)
{
    FloorCombatData* current = floor();
    ScrollData* scroll = slot->getDrop()->getScrollData();
    if (CampaignEnemySkillData* silence = current->getCurseSource(7); silence != nullptr) {
        m_view->refuse("you_have_been_silent");
        return 0;
    }
    if (m_fight->getMana() < costOf(slot->getDrop())) {
        m_view->refuse("not_enough_mana");
        return 0;
    }
    const bool targets = current->getRevealedEnemySlots()->count() > 0;
    switch (scroll->getScroll()->getId()) {
    case 0:
    case 4:
        if (!targets) break;
        m_view->showAims();
        // Remembers which scroll is being aimed. It is used later, when an enemy has been chosen
        // and useScroll() gets both slots.
        current->setSelectedSlot(slot->getRow(), slot->getColumn());
        return 0;
    case 1:
    case 3:
    case 5:
        if (!targets) break;
        return useScroll(slot, nullptr);
    // Scroll 2 restores strength, so it works with no enemy in view.
    case 2: return useScroll(slot, nullptr);
    default: return 0;
    }
    // Reached through the breaks above, when a scroll found no enemy.
    m_view->refuse("target_not_exist");
    return 0;
}

// Uses a scroll to the end: pay, let enemies with skill 15 strike, apply the effect, clear the
// tile, then perhaps one more strike. Target may be null for the kinds that need no aim.
float LevelCombatRules::useScroll(LevelSlot* scrollSlot, LevelSlot* target)
{
    FloorCombatData* current = floor();
    // The slot lets go of its drop below; the scroll is used to the end.
    Retained<LevelSlotDrop> drop(scrollSlot->getDrop());
    ScrollData* scroll = drop->getScrollData();
    const int32_t id = scroll->getScroll()->getId();
    const int32_t row = scrollSlot->getRow();
    const int32_t column = scrollSlot->getColumn();
    CampaignEnemyData* targetEnemy = target != nullptr ? target->getEnemy() : nullptr;
    // The aimed kinds need an enemy to aim at.
    if ((id == 0 || id == 4) && targetEnemy == nullptr) return 0;
    // Refused before the mana is taken.
    if (id == 4 && isLastEnemy(targetEnemy)) {
        m_view->refuse("scroll_cannot_apply_boss");
        return 0;
    }
    // Read before the effect, so a charge is used up later only if one was there when the price
    // was worked out.
    const int32_t charges = current->getSkillCharge5();
    m_fight->addMana(-costOf(drop));
    m_view->refreshMana();

    float t = 0;
    CCArray* strikers = current->getRevealedEnemySlots();
    // These enemies answer the scroll before it works. All start at time 0, so the longest answer
    // is what delays the effect.
    for (unsigned int i = 0; i < strikers->count(); ++i) {
        LevelSlot* striker = slotAt(strikers, i);
        if (striker->getEnemy()->findSkill(15) == nullptr) continue;
        m_view->showSkillIcon(striker->getRow(), striker->getColumn(), 15, 0);
        t = std::max(t, exchange(striker, true, false, kSkillIcon) + kSkillIcon);
    }
    // If those strikes bring the player down, the effect is lost, but the mana is spent and the
    // scroll still goes.
    if (m_fight->getStrength() > 0) {
        const int32_t a = scroll->getValueA();
        // The kinds that act on every revealed enemy take as long as the longest.
        const auto onAll = [&](auto act) {
            float longest = 0;
            // Gathered for each use, so the act sees the enemies as they stand after the strikes
            // above.
            CCArray* enemies = current->getRevealedEnemySlots();
            for (unsigned int i = 0; i < enemies->count(); ++i) longest = std::max(longest, act(slotAt(enemies, i)));
            return longest;
        };
        switch (id) {
        case 0:
            // Against the last enemy of the level the scroll works at its own power, value B.
            // Against others it uses the morale as it stands.
            if (isLastEnemy(targetEnemy))
                t += withPower(scroll->getValueB(), [&] { return useBanish(target, t); });
            else
                t += useBanish(target, t);
            break;
        case 1:
            t += onAll([&](LevelSlot* e) { return withPower(a, [&] { return useFireBall(e, row, column, t); }); });
            break;
        case 2:
            // Value A is a share of the maximum strength: 300 per mille of 2000 gives 600.
            m_fight->addStrength(perMille(m_fight->getMaxStrength(), a));
            m_view->playShards(false, row, column, t);
            break;
        case 3: t += onAll([&](LevelSlot* e) { return useIceShackle(e, a, t); }); break;
        case 4: t += polymorph(target, a, t); break;
        case 5: t += onAll([&](LevelSlot* e) { return withPower(a, [&] { return useBlaze(e, t); }); }); break;
        default: break;
        }
    }
    scrollSlot->setDrop(nullptr);
    m_view->clearCell(row, column);
    if (charges > 0) current->useSkillCharge5();
    // After the charge is used, so that the prices shown are those of the next scroll.
    t += m_view->refreshScrollCosts(t);
    // Player skill 11 may add a strike at a revealed enemy other than the target, and that enemy
    // doesn't strike back.
    CampaignSkillData* echo = m_fight->getCampaignSkill(11);
    if (echo != nullptr && m_fight->getStrength() > 0 && chance(echo->getValueB())) {
        if (LevelSlot* other = current->getRandomRevealedEnemySlot(targetEnemy))
            t += withPower(echo->getValueA(), [&] { return exchange(other, false, true, t); });
    }
    return t;
}

float LevelCombatRules::removeCurseOrFlag(LevelSlot* slot)
{
    FloorCombatData* current = floor();
    LevelSlotDrop* drop = slot->getDrop();
    CurseData* curse = drop->getCurseData();
    FlagData* flag = drop->getFlagData();
    if (m_fight->getMana() < costOf(drop)) {
        m_view->refuse("not_enough_mana");
        return 0;
    }
    // What the removal undoes, read before the drop goes.
    const int32_t skill = curse != nullptr ? curse->getSource()->getSkillId() : -1;
    const int32_t counter = curse != nullptr ? curse->getSource()->getCounterA() : 0;
    const int32_t kind = flag != nullptr ? flag->getValue() : 0;
    m_view->playEffect("flag_removed.mp3");
    const int32_t charges = current->getSkillCharge2();
    // Paid while the slot still holds the drop and the charge is unspent, as costOf() depends on
    // both.
    m_fight->addMana(-costOf(drop));
    slot->setDrop(nullptr);
    m_view->clearCell(slot->getRow(), slot->getColumn());
    m_view->refreshMana();
    float a = 0;
    if (curse != nullptr) {
        // Counted after the slot is emptied: zero means this was the last curse 4, so its bonus
        // ends.
        if (skill == 4 && current->countCurses(4) < 1) a = powerDownAllEnemies(-counter, 0, 0);
    } else if (!current->hasRevealedFlagOfKind(kind)) {
        // The same rule for flags: the effect stays while another revealed flag of this kind
        // stands.
        if (kind == 1) a = powerDownAllEnemies(-m_fight->getFlagParam(), 1, 0);
        if (kind == 2) a = unshieldAllEnemies(1, 0);
    }
    if (charges > 0) current->useSkillCharge2();
    return a + m_view->refreshCurseAndFlagCosts(a);
}

float LevelCombatRules::useCrystal(LevelSlot* slot)
{
    FloorCombatData* current = floor();
    // A crystal with nothing to act on is refused and stays on its tile.
    if (!current->hasRevealedScrollFlagOrCurse()) {
        m_view->refuse("crystal_use_condition");
        return 0;
    }
    m_view->playEffect("gem.mp3");
    slot->setDrop(nullptr);
    // Runs with the crystal already off its tile, so it isn't among the items being updated.
    current->updateRevealedItems();
    float b = 0;
    // The crystal normally strengthens the enemies in view; with player skill 1 it weakens them
    // instead.
    if (CampaignSkillData* weaken = m_fight->getCampaignSkill(1))
        b = powerDownAllEnemies(-weaken->getValueA(), 0, 0);
    else
        b = powerUpAllEnemies(m_fight->getMagicCrystalParam(), -1, 0, 0);
    m_view->clearCell(slot->getRow(), slot->getColumn());
    return b + m_view->refreshCostsAfterCrystal(b);
}

float LevelCombatRules::useMorale(LevelSlot* slot)
{
    slot->setDrop(nullptr);
    int64_t p = m_fight->getMoraleParam();
    // The boost is a share of the base: 200 with value 500 becomes 300, which restores 1200 of a
    // maximum strength of 4000.
    if (CampaignSkillData* boost = m_fight->getCampaignSkill(13)) p += p * boost->getValueA() / 1000;
    // In 32 bits as the data holds it; a sum past that range is held at its edge.
    p = std::clamp<int64_t>(p, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    m_fight->addStrength(perMille(m_fight->getMaxStrength(), p));
    m_view->playShards(false, slot->getRow(), slot->getColumn(), 0);
    m_view->clearCell(slot->getRow(), slot->getColumn());
    return 0;
}

float LevelCombatRules::useMana(LevelSlot* slot)
{
    slot->setDrop(nullptr);
    m_fight->addMana(m_fight->getManaParam());
    // The shards aren't waited for: the returned time is zero, as in useMorale().
    m_view->playShards(true, slot->getRow(), slot->getColumn(), 0);
    m_view->clearCell(slot->getRow(), slot->getColumn());
    m_view->playEffect("gain_mana.mp3");
    return 0;
}

// Expects a negative share, taken from the health at this moment: 1200 at -200 becomes 960. Kind 1
// touches just the enemies that have armour.
float LevelCombatRules::powerDownAllEnemies(int32_t perMilleValue, int32_t kind, float delay)
{
    bool changed = false;
    CCArray* enemies = floor()->getRevealedEnemySlots();
    for (unsigned int i = 0; i < enemies->count(); ++i) {
        LevelSlot* slot = slotAt(enemies, i);
        CampaignEnemyData* enemy = slot->getEnemy();
        if (kind == 1 && !enemy->hasArmor()) continue;
        enemy->changeHealth(perMille(enemy->getHealth(), perMilleValue), kind, false);
        m_view->playPowerDown(slot->getRow(), slot->getColumn(), delay);
        changed = true;
    }
    return changed ? kPowerDownTime : 0;
}

float LevelCombatRules::unshieldAllEnemies(int32_t flag, float delay)
{
    if (flag != 1) return 0;
    bool broke = false;
    CCArray* enemies = floor()->getRevealedEnemySlots();
    for (unsigned int i = 0; i < enemies->count(); ++i) {
        LevelSlot* slot = slotAt(enemies, i);
        CampaignEnemyData* enemy = slot->getEnemy();
        // A shield already broken has nothing left to take away, so that enemy shows no break.
        if (!enemy->isStateActive()) continue;
        enemy->cancelState();
        m_view->playShieldBreak(slot->getRow(), slot->getColumn(), delay);
        broke = true;
    }
    return broke ? kShieldBreak : 0;
}
