#pragma once

#include <cstdint>
#include <string>

#include "core/CCObject.h"

class CCArray;
class CCString;
class PlayerLookup;
class TiXmlElement;

// One "troop" of "troops.xml": a unit of one of five types (0 mage, 1 warrior, 2 ranged,
// 3 siege, 4 defence, the last being the city's traps), its stats and training price.
class Troop : public CCObject
{
public:
    static constexpr int32_t kTypeCount = 5;

    Troop();
    ~Troop() override;

    virtual int32_t getId() const { return m_id; }
    virtual CCString* getName() const { return m_name; }
    virtual int32_t getType() const { return m_type; }
    // CCInteger type numbers (-1 for an unknown name).
    virtual CCArray* getStrongTypes() const { return m_strongTypes; }
    virtual CCArray* getWeakTypes() const { return m_weakTypes; }
    virtual CCString* getImage() const { return m_image; }
    virtual CCString* getAnimation() const { return m_animation; }
    virtual int32_t getAttack() const { return m_attack; }
    virtual int32_t getDefence() const { return m_defence; }
    virtual int32_t getLoad() const { return m_load; }
    virtual int32_t getHealth() const { return m_health; }
    virtual int32_t getSpeed() const { return m_speed; }
    virtual int32_t getUpkeep() const { return m_upkeep; }
    virtual int64_t getDuration() const { return m_duration; }
    virtual int64_t getHealDuration() const { return m_healDuration; }
    // attack x health x (defence + 100) / 1000 in 32-bit arithmetic that wraps.
    virtual int64_t getPower() const { return m_power; }
    virtual int32_t getInitialUnlock() const { return m_initialUnlock; }
    virtual int32_t getTier() const { return m_tier; }
    virtual int32_t getScore() const { return m_score; }
    virtual CCArray* getCosts() const { return m_costs; }

    // Every attribute is required.
    bool initWithXml(const TiXmlElement* element);

    // The player's bonuses in thousandths: the type's attack (defence) effect plus the troops'
    // attack (defence) effect; health, speed and load have one effect each.
    int32_t getAttackBonus(const PlayerLookup& player) const;
    int32_t getDefenceBonus(const PlayerLookup& player) const;
    int32_t getHealthBonus(const PlayerLookup& player) const;
    int32_t getSpeedBonus(const PlayerLookup& player) const;
    int32_t getLoadBonus(const PlayerLookup& player) const;
    // Available from the start, or unlocked by one of the player's researches.
    bool isUnlocked(const PlayerLookup& player) const;
    int32_t getPlayerTroopCount(const PlayerLookup& player) const;

    // The type of a name, or -1 (logged) for another name.
    static int32_t typeFromName(const char* name);
    // The type's display name; "" outside 0..4.
    static const char* getTypeName(int32_t type);
    // The names of a list of CCInteger types joined by ",", or the text of "none" when empty.
    static std::string getTypeListText(CCArray* types);

private:
    int32_t m_id = 0;
    CCString* m_name = nullptr;
    int32_t m_type = -1;
    CCArray* m_strongTypes;
    CCArray* m_weakTypes;
    CCString* m_image = nullptr;
    CCString* m_animation = nullptr;
    int32_t m_attack = 0;
    int32_t m_defence = 0;
    int32_t m_load = 0;
    int32_t m_health = 0;
    int32_t m_speed = 0;
    int32_t m_upkeep = 0;
    int64_t m_duration = 0;
    int64_t m_healDuration = 0;
    int64_t m_power = 0;
    int32_t m_initialUnlock = 0;
    int32_t m_tier = -1;
    int32_t m_score = 0;
    CCArray* m_costs;
};
