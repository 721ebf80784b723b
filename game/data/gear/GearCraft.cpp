/*
 * Fills one gear craft from its XML element through a RecordReader. The result is judged once at
 * the end with r.ok(), so a failing field does not stop the later reads.
 */
#include "data/gear/GearCraft.h"

#include "core/CCString.h"
#include "data/RecordReader.h"
#include "data/gear/Gear.h"

GearCraft::~GearCraft()
{
    // The craft holds a reference to each string. One that was never read is still null and is
    // skipped.
    for (CCString* text : {m_name, m_image, m_description})
        if (text != nullptr) text->release();
}

bool GearCraft::initWithXml(const TiXmlElement* element)
{
    RecordReader r(element, "GearCraft");
    r.integer("id", &m_id);
    const char* type = r.text("type");
    // Without the text m_type keeps its initial -1.
    if (type != nullptr) m_type = Gear::typeFromName(type);
    r.stringResource("name_res_id", &m_name);
    r.string("image", &m_image);
    r.stringResource("description_res_id", &m_description);
    r.integer("tier", &m_tier);
    r.integer("forge_gear_craft_cost", &m_forgeGearCraftCost);
    r.integer64("forge_silver_cost", &m_forgeSilverCost);
    r.intList("quality_level_up_gear_essence_costs", &m_essenceCosts);
    r.intList("quality_weights", &m_qualityWeights);
    // The forge screen reads both at the same quality.
    if (r.ok() && m_essenceCosts.size() != m_qualityWeights.size())
        r.fail("per-quality lists differ in length");
    r.integer("gear_essence_max", &m_gearEssenceMax);
    return r.ok();
}
