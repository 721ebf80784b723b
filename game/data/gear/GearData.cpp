/*
 * Holds one owned piece of gear and turns it into values and texts for display. readFromBuffer()
 * replaces ids from the socket with records of the shared gem, gear and rune tables, so those must
 * be loaded before it runs. The piece keeps a reference to each record it points at until the next
 * read or its destruction. The effect texts build on getEffectValue(), which scales the gear's
 * effect by the quality stored here.
 */
#include "data/gear/GearData.h"

#include <algorithm>
#include <climits>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/DataRecords.h"
#include "data/Effect.h"
#include "data/StringResCache.h"
#include "data/campaign/CampaignSkill.h"
#include "data/campaign/CampaignSkillCache.h"
#include "data/gear/Gear.h"
#include "data/gear/GearCache.h"
#include "data/gear/GearEffect.h"
#include "data/items/Item.h"
#include "data/items/ItemCache.h"
#include "framework/MISafeFormat.h"
#include "framework/net/MISocketBuffer.h"

GearData::GearData() : m_gems(static_cast<size_t>(GearCache::sharedGearCache()->getGemMax()), nullptr) {}

GearData::~GearData()
{
    releaseGems();
    if (m_gear != nullptr) m_gear->release();
    if (m_rune != nullptr) m_rune->release();
}

bool GearData::readFromBuffer(MISocketBuffer* buffer)
{
    GearCache* gears = GearCache::sharedGearCache();
    m_id = buffer->readInt32();
    // The sockets follow the gear table as it is now.
    releaseGems();
    // Overwrites the slots without releasing anything, which is why releaseGems() comes first. It
    // also resizes the list when gem_max has changed since construction.
    m_gems.assign(static_cast<size_t>(gears->getGemMax()), nullptr);
    // One id is read for every socket, even an empty one, so that the fields after the gems are
    // read from the right place.
    for (Item*& gem : m_gems)
        DataRecords::assign(&gem, ItemCache::sharedItemCache()->getItem(buffer->readInt32()));
    DataRecords::assign(&m_gear, gears->getGear(buffer->readInt32()));
    m_quality = buffer->readInt32();
    DataRecords::assign(
        &m_rune, CampaignSkillCache::sharedCampaignSkillCache()->getCampaignSkill(buffer->readInt32()));
    m_equipped = buffer->readInt32() == 1;
    return !buffer->isOverrun();
}

std::string GearData::getQualityFrameImage() const
{
    // Image numbers start at 0 while qualities start at 1: quality 3 gives "frame_quality_2.png".
    return safeFormat("frame_quality_%d.png", m_quality - 1);
}

std::string GearData::getDisplayName() const
{
    const std::string key = safeFormat("gear_quality_%d", m_quality);
    const char* name =
        m_gear != nullptr && m_gear->getName() != nullptr ? m_gear->getName()->getCString() : "";
    return std::string(getString(key.c_str())) + name;
}

int32_t GearData::getEffectValue(int32_t effectType) const
{
    GearEffect* effect = m_gear != nullptr ? m_gear->findGearEffect(effectType) : nullptr;
    if (effect == nullptr) return 0;
    // The stored quality is passed on unchecked, since getValueAtQuality() holds it within range.
    return effect->getValueAtQuality(m_quality, GearCache::sharedGearCache()->getQualityMax());
}

std::string GearData::getEffectText(int32_t index) const
{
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
    // Without gear the count is 0 and the text stays empty.
    for (unsigned int i = 0; i < count; ++i) text += getEffectText(static_cast<int32_t>(i)) + "\n";
    return text;
}

int32_t GearData::getGemEffectValue(int32_t effectType) const
{
    int64_t sum = 0;
    for (Item* gem : m_gems) {
        // A gem's param is its effect type and its sub param the value. Two matching gems of 30
        // and 20 beside a third of another type give 50.
        if (gem == nullptr || gem->getParam() != effectType) continue;
        // Each value is held within 32 bits first, so the sum cannot overflow.
        sum = std::clamp<int64_t>(sum + std::clamp<int64_t>(gem->getSubParam(), INT_MIN, INT_MAX), INT_MIN,
                                  INT_MAX);
    }
    return static_cast<int32_t>(sum);
}

void GearData::releaseGems()
{
    // Assigning null gives up the reference and clears the slot but keeps the list's length, so a
    // second call finds nothing left to release.
    for (Item*& gem : m_gems) DataRecords::assign(&gem, static_cast<Item*>(nullptr));
}
