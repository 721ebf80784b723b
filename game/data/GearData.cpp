/*
 * Decodes one piece of gear from a network message and produces the texts and effect values shown
 * for it. The message carries only ids, which readFromBuffer resolves through the gear and
 * campaign skill caches, so those must be loaded first. The text methods then work from the
 * resolved gear and the quality, and cope with a gear that wasn't found.
 */
#include "data/GearData.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/CampaignSkill.h"
#include "data/CampaignSkillCache.h"
#include "data/DataRecords.h"
#include "data/Effect.h"
#include "data/Gear.h"
#include "data/GearCache.h"
#include "data/GearEffect.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/net/MISocketBuffer.h"

GearData::~GearData()
{
    if (m_gear != nullptr) m_gear->release();
    if (m_rune != nullptr) m_rune->release();
}

bool GearData::readFromBuffer(MISocketBuffer* buffer)
{
    GearCache* gears = GearCache::sharedGearCache();
    m_id = buffer->readInt32();
    // The gem values aren't kept, but they must be consumed to reach the gear id: with a gem
    // maximum of 3, the gear id is the fifth integer of the message.
    for (int32_t socket = 0; socket < gears->getGemMax(); ++socket) buffer->readInt32();
    DataRecords::assign(&m_gear, gears->getGear(buffer->readInt32()));
    m_quality = buffer->readInt32();
    DataRecords::assign(
        &m_rune, CampaignSkillCache::sharedCampaignSkillCache()->getCampaignSkill(buffer->readInt32()));
    m_equipped = buffer->readInt32() == 1;
    // Checked once at the end, so after false the fields have already been overwritten.
    return !buffer->isOverrun();
}

std::string GearData::getQualityFrameImage() const
{
    // Image numbers start at 0 and qualities at 1: quality 1 gives "frame_quality_0.png".
    return safeFormat("frame_quality_%d.png", m_quality - 1);
}

std::string GearData::getDisplayName() const
{
    const std::string key = safeFormat("gear_quality_%d", m_quality);
    const char* name =
        m_gear != nullptr && m_gear->getName() != nullptr ? m_gear->getName()->getCString() : "";
    // Nothing is put between the quality text and the gear name, so a separator has to come from
    // the string table.
    return std::string(getString(key.c_str())) + name;
}

int32_t GearData::getEffectValue(int32_t effectType) const
{
    GearEffect* effect = m_gear != nullptr ? m_gear->findGearEffect(effectType) : nullptr;
    if (effect == nullptr) return 0;
    return effect->getValueAtQuality(m_quality, GearCache::sharedGearCache()->getQualityMax());
}

std::string GearData::getEffectText(int32_t index) const
{
    // The negative test comes before the cast, which would turn -1 into a huge unsigned index.
    if (m_gear == nullptr || index < 0 ||
        static_cast<unsigned int>(index) >= m_gear->getGearEffects()->count())
        return std::string();
    auto* effect =
        static_cast<GearEffect*>(m_gear->getGearEffects()->objectAtIndex(static_cast<unsigned int>(index)));
    const int32_t type = effect->getEffectType();
    return safeFormat("%s:%s", Effect::getTypeName(type), Effect::formatValue(type, getEffectValue(type)));
}

std::string GearData::getAllEffectsText() const
{
    std::string text;
    const unsigned int count = m_gear != nullptr ? m_gear->getGearEffects()->count() : 0;
    // Every effect ends with a line break, the last one too.
    for (unsigned int i = 0; i < count; ++i) text += getEffectText(static_cast<int32_t>(i)) + "\n";
    return text;
}
