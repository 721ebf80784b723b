#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CampaignEnemyData;
class CampaignSkillData;
class CCArray;
class FloorCombatData;
class MISocketBuffer;
class Reward;
class TroopArmy;

// One fight played on the client, a campaign level (mode 0) or a monster lair (mode 1): its
// parameters, the troops' strength, mana and morale, the campaign skills in force, the floors
// and the loot collected. Random draws come from MIRandom's source.
class LevelCombatData : public CCObject
{
public:
    ~LevelCombatData() override;
    // A new fight (reference count 1) of the level (retained, may be null) with empty lists.
    static LevelCombatData* create(CCObject* level, int32_t mode);

    // The current fight; null when there is none. Installing retains the new one and releases the
    // old one; floor generation reads the current fight, so it is installed before being read.
    static LevelCombatData* sharedLevelCombatData();
    static void setSharedLevelCombatData(LevelCombatData* fight);

    virtual CCObject* getLevel() const { return m_level; }
    virtual CCObject* getTarget() const { return m_target; }
    virtual void setTarget(CCObject* target);
    // The army of a lair fight (retained), which a failed or left fight sends home; null otherwise.
    virtual TroopArmy* getArmy() const { return m_army; }
    virtual void setArmy(TroopArmy* army);
    virtual CCArray* getCampaignSkills() const { return m_campaignSkills; }
    virtual CCArray* getFloors() const { return m_floors; }
    virtual int32_t getCurrentFloorIndex() const { return m_currentFloor; }
    virtual CCArray* getLoot() const { return m_loot; }
    virtual int64_t getKillValue() const { return m_killValue; }
    virtual int32_t getMode() const { return m_mode; }
    virtual CCObject* getScreenObject() const { return m_screenObject; }
    virtual void setScreenObject(CCObject* object);
    virtual float getAnimationTime() const { return m_animationTime; }
    virtual void setAnimationTime(float time) { m_animationTime = time; }
    virtual bool getScreenFlag1() const { return m_screenFlag1; }
    virtual void setScreenFlag1(bool flag) { m_screenFlag1 = flag; }
    virtual bool getScreenFlag2() const { return m_screenFlag2; }
    virtual void setScreenFlag2(bool flag) { m_screenFlag2 = flag; }

    // Seven int32 parameters; int64 strength; int64 a value kept for the result; int32 mana;
    // int32 n campaign skills; int32 m loot rewards; int32 floor count and the floors. Lays the
    // floors out and spreads the loot over them. A record cut short, or with a floor that cannot
    // be laid out, leaves the fight as it was created (false).
    bool readFromBuffer(MISocketBuffer* buffer);

    // The first campaign skill of that id; null if none.
    CampaignSkillData* getCampaignSkill(int32_t skillId) const;
    // Null past the last floor.
    FloorCombatData* getCurrentFloor() const;
    void nextFloor() { ++m_currentFloor; }

    int32_t getFlagParam() const { return m_params[0]; }
    int32_t getMagicCrystalTipParam() const { return m_params[1]; }
    int32_t getMagicCrystalParam() const { return m_params[2]; }
    int32_t getMoraleParam() const { return m_params[3]; }
    int32_t getManaParam() const { return m_params[4]; }
    int32_t getScrollParam() const { return m_params[5]; }
    int32_t getParam7() const { return m_params[6]; }

    int64_t getMaxStrength() const { return m_maxStrength; }
    int64_t getStrength() const { return m_strength; }
    // The second int64 of the fight record, moved against every change of the strength; sent
    // back with the result.
    int64_t getStrengthCounterpart() const { return m_strengthCounterpart; }
    // Never above the maximum; no lower bound. What it gains comes off the counterpart, what it
    // loses goes onto it.
    void addStrength(int64_t delta);
    int32_t getMana() const { return m_mana; }
    void addMana(int32_t delta) { m_mana += delta; }
    int32_t getMorale() const { return m_morale; }
    void addMorale(int32_t delta) { m_morale += delta; }
    void onEnemyKilled(CampaignEnemyData* enemy);
    int32_t getTotalEnemyCount() const { return m_totalEnemies; }
    int32_t getKillCount() const { return m_kills; }
    // Kills x 100 / all enemies; 0 for a fight without enemies.
    int32_t getProgressPercent() const;
    int64_t getKilledEnemyValue() const { return m_killValue; }
    // 3 at or above the third rank threshold, 1 below the second, else 2.
    int32_t getStarCount() const;
    // Adds to the entry of the same thing, or appends the reward (retained).
    void addLoot(Reward* reward);

private:
    LevelCombatData(CCObject* level, int32_t mode);
    bool readFight(MISocketBuffer* buffer);
    void spreadLoot(CCArray* rewards, CCArray* places);
    void reset();

    CCObject* m_level = nullptr;
    CCObject* m_target = nullptr;
    TroopArmy* m_army = nullptr;
    int32_t m_params[7] = {};
    int64_t m_maxStrength = 0;
    int64_t m_strength = 0;
    int64_t m_strengthCounterpart = 0;
    int32_t m_mana = 0;
    CCArray* m_campaignSkills;
    CCArray* m_floors;
    int32_t m_currentFloor = 0;
    int32_t m_kills = 0;
    int32_t m_totalEnemies = 0;
    int32_t m_morale = 0;
    CCArray* m_loot;
    int64_t m_killValue = 0;
    int32_t m_mode;
    CCObject* m_screenObject = nullptr;
    float m_animationTime = 0;
    bool m_screenFlag1 = false;
    bool m_screenFlag2 = false;
};
