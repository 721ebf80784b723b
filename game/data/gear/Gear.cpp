/*
 * Reads one gear kind with its effects and derives a few values from it. The attribute reads share
 * one RecordReader, whose state is asked once at the end. Required hero level and rune cost depend
 * on constants in GearCache, so they follow the table loaded at the time of the call.
 */
#include "data/gear/Gear.h"

#include <tinyxml.h>

#include <cstring>

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "core/CCString.h"
#include "data/DataRecords.h"
#include "data/RecordReader.h"
#include "data/gear/GearCache.h"
#include "data/gear/GearEffect.h"

namespace {

// The position is the type number, so reordering the names would change what getType returns.
const char* const kTypeNames[Gear::kTypeCount] = {"weapon", "armor", "helmet", "boot", "necklace", "ring"};

}  // namespace

Gear::Gear() : m_gearEffects(RecordReader::newArray()) {}

Gear::~Gear()
{
    for (CCString* text : {m_name, m_image})
        if (text != nullptr) text->release();
    m_gearEffects->release();
}

bool Gear::initWithXml(const TiXmlElement* element)
{
    RecordReader r(element, "Gear");
    r.integer("id", &m_id);
    r.stringResource("name_res_id", &m_name);
    r.string("image", &m_image);
    const char* type = r.text("type");
    // typeFromName passes its argument to strcmp, so null must not reach it. An unknown name does
    // not fail the gear; its type becomes -1.
    if (type != nullptr) m_type = typeFromName(type);
    r.integer("level", &m_level);
    r.integer("tier", &m_tier);
    return r.ok() && RecordReader::readChildren<GearEffect>(element, "gear_effect", m_gearEffects, "Gear");
}

GearEffect* Gear::findGearEffect(int32_t effectType) const
{
    for (unsigned int i = 0; i < m_gearEffects->count(); ++i) {
        auto* effect = static_cast<GearEffect*>(m_gearEffects->objectAtIndex(i));
        if (effect->getEffectType() == effectType) return effect;
    }
    return nullptr;
}

int32_t Gear::getRequiredHeroLevel() const
{
    const int32_t alias = GearCache::sharedGearCache()->getUseHeroLevelAlias();
    // With an alias of 5, gear of level 5 needs hero level 1 and gear of level 12 needs 7. The
    // comparison keeps the result from dropping below 1.
    return alias >= m_level ? 1 : m_level - alias;
}

int32_t Gear::getChangeRuneCost() const
{
    return GearCache::sharedGearCache()->getChangeRuneCost(m_tier);
}

int32_t Gear::typeFromName(const char* name)
{
    for (int32_t type = 0; type < kTypeCount; ++type)
        if (std::strcmp(name, kTypeNames[type]) == 0) return type;
    CCLog("wrong gear type:%s", name);
    return -1;
}

const char* Gear::typeToName(int32_t type)
{
    return type >= 0 && type < kTypeCount ? kTypeNames[type] : "";
}
