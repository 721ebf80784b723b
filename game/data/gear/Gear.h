#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCArray;
class CCString;
class GearEffect;
class TiXmlElement;

// A kind of gear the hero wears, one per gear type: its level, tier and effects.
class Gear : public CCObject
{
public:
    static constexpr int32_t kTypeCount = 6;

    Gear();
    ~Gear() override;

    // "id", "name_res_id", "image", "type", "level" and "tier", all required, then the
    // "gear_effect" children; a failing effect fails the gear.
    bool initWithXml(const TiXmlElement* element);

    virtual int32_t getId() const { return m_id; }
    virtual CCString* getName() const { return m_name; }
    virtual CCString* getImage() const { return m_image; }
    // 0 weapon, 1 armor, 2 helmet, 3 boot, 4 necklace, 5 ring; -1 for a name the game lacks.
    virtual int32_t getType() const { return m_type; }
    virtual int32_t getLevel() const { return m_level; }
    virtual int32_t getTier() const { return m_tier; }
    // GearEffect, in file order; never null.
    virtual CCArray* getGearEffects() const { return m_gearEffects; }

    // The first effect of the type; null when there is none.
    GearEffect* findGearEffect(int32_t effectType) const;
    // 1 while the gear table's hero level alias reaches the gear's level, else the difference.
    int32_t getRequiredHeroLevel() const;
    // What changing the rune of a piece of this tier costs; -1 when the table names no cost for it.
    int32_t getChangeRuneCost() const;

    // The type's number, or -1 (logged as "wrong gear type:<name>").
    static int32_t typeFromName(const char* name);
    // "weapon" ... "ring"; "" for any other number.
    static const char* typeToName(int32_t type);

private:
    int32_t m_id = -1;
    CCString* m_name = nullptr;
    CCString* m_image = nullptr;
    int32_t m_type = -1;
    int32_t m_level = 0;
    int32_t m_tier = 0;
    CCArray* m_gearEffects;
};
