#pragma once

#include <cstdint>
#include <vector>

#include "core/CCObject.h"

class CCString;
class TiXmlElement;

// Material of one gear type and tier from which gear is forged.
class GearCraft : public CCObject
{
public:
    GearCraft() = default;
    ~GearCraft() override;

    // "id", "type", "name_res_id", "image", "description_res_id", "tier",
    // "forge_gear_craft_cost", "forge_silver_cost", "quality_level_up_gear_essence_costs",
    // "quality_weights" and "gear_essence_max", all required; the two per-quality lists must have
    // the same length.
    bool initWithXml(const TiXmlElement* element);

    virtual int32_t getId() const { return m_id; }
    // A gear type, -1 for a name the game lacks.
    virtual int32_t getType() const { return m_type; }
    virtual CCString* getName() const { return m_name; }
    virtual CCString* getImage() const { return m_image; }
    virtual CCString* getDescription() const { return m_description; }
    virtual int32_t getTier() const { return m_tier; }
    // Crafts and silver one forge uses.
    virtual int32_t getForgeGearCraftCost() const { return m_forgeGearCraftCost; }
    virtual int64_t getForgeSilverCost() const { return m_forgeSilverCost; }
    // One entry per quality, index quality - 1.
    virtual const std::vector<int32_t>& getQualityLevelUpGearEssenceCosts() const { return m_essenceCosts; }
    virtual const std::vector<int32_t>& getQualityWeights() const { return m_qualityWeights; }
    // The most gear essence a special forge accepts.
    virtual int32_t getGearEssenceMax() const { return m_gearEssenceMax; }

private:
    int32_t m_id = -1;
    int32_t m_type = -1;
    CCString* m_name = nullptr;
    CCString* m_image = nullptr;
    CCString* m_description = nullptr;
    int32_t m_tier = 0;
    int32_t m_forgeGearCraftCost = 0;
    int64_t m_forgeSilverCost = 0;
    std::vector<int32_t> m_essenceCosts;
    std::vector<int32_t> m_qualityWeights;
    int32_t m_gearEssenceMax = 0;
};
