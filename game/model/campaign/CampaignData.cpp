/*
 * Keeps the player's state in one campaign: stars, unlocking, chest tier and levels.
 * readFromBuffer has to succeed first, because it resolves the campaign whose level table tells
 * readLevels how many records follow. Both readers store their values only after the buffer proved
 * intact, so a cut message leaves the earlier state in place. The rest answers from that state or
 * finds display names in the game tables.
 */
#include "model/campaign/CampaignData.h"

#include "core/CCArray.h"
#include "data/campaign/Campaign.h"
#include "data/campaign/CampaignCache.h"
#include "core/CCString.h"
#include "data/gear/GearCraft.h"
#include "data/gear/GearCraftCache.h"
#include "data/items/Item.h"
#include "data/items/ItemCache.h"
#include "data/campaign/Level.h"
#include "framework/MISafeFormat.h"
#include "framework/net/MISocketBuffer.h"
#include "model/campaign/LevelData.h"
#include "model/ModelRead.h"
#include "model/Player.h"

// The list is created once and lives as long as the object; readLevels refills it instead of
// replacing it, so the destructor can release it unchecked.
CampaignData::CampaignData() : m_levels(new CCArray())
{
}

CampaignData::~CampaignData()
{
    if (m_campaign != nullptr) m_campaign->release();
    m_levels->release();
}

CampaignData* CampaignData::create()
{
    return new CampaignData();
}

void CampaignData::setCampaign(Campaign* campaign)
{
    assignRetained(m_campaign, campaign);
}

bool CampaignData::readFromBuffer(MISocketBuffer* buffer)
{
    const int32_t id = buffer->readInt32();
    const int32_t stars = buffer->readInt32();
    const bool unlocked = ModelRead::boolean(buffer);
    if (!ModelRead::intact(buffer)) return false;
    setCampaign(CampaignCache::sharedCampaignCache()->getCampaign(id));
    m_stars = stars;
    m_unlocked = unlocked;
    return true;
}

bool CampaignData::readLevels(MISocketBuffer* buffer)
{
    const int32_t tier = buffer->readInt32();
    if (!ModelRead::intact(buffer) || m_campaign == nullptr) return false;
    CCArray* levels = m_campaign->getLevels();
    // The message carries no level count, so the space needed comes from the table, multiplied in
    // 64 bits, and is checked before anything is allocated.
    const int64_t need = static_cast<int64_t>(levels->count()) * LevelData::kRecordBytes;
    if (need > buffer->getRemaining()) return false;
    auto* read = new CCArray();
    for (unsigned int i = 0; i < levels->count(); ++i) {
        LevelData* level = LevelData::create(static_cast<Level*>(levels->objectAtIndex(i)));
        level->readFromBuffer(buffer);
        read->addObject(level);
        level->release();
    }
    // One check after the loop decides for the whole batch; until then the new levels sit in a
    // temporary array.
    const bool whole = ModelRead::intact(buffer);
    if (whole) {
        m_chestTier = tier;
        m_levels->removeAllObjects();
        m_levels->addObjectsFromArray(read);
    }
    read->release();
    return whole;
}

int32_t CampaignData::getStarsForNextChest() const
{
    // The tier after the current one, held within 0 to 2: tier -1 uses threshold 0, tier 0 uses 1,
    // and tier 2 stays at 2.
    int32_t index = m_chestTier + 1;
    if (index < 0) index = 0;
    if (index > 2) index = 2;
    return CampaignCache::sharedCampaignCache()->getRewardThresholds()[index];
}

// Searches from the end, so the last unlocked level wins. The list owns the result, and the next
// successful readLevels drops it.
LevelData* CampaignData::getCurrentLevelData() const
{
    // The index is unsigned, so it is tested before being decremented: three levels visit 2, 1, 0,
    // and an empty list visits none.
    for (unsigned int i = m_levels->count(); i-- > 0;) {
        auto* level = static_cast<LevelData*>(m_levels->objectAtIndex(i));
        if (level->isUnlocked()) return level;
    }
    return nullptr;
}

// A given object takes precedence: kind and id count only when it is null. Whatever yields no name
// ends as an empty text.
CCString* CampaignData::getDropDisplayName(CCObject* named, int32_t kind, int32_t id)
{
    CCString* name = nullptr;
    if (auto* campaign = dynamic_cast<Campaign*>(named)) {
        name = campaign->getName();
    } else if (auto* level = dynamic_cast<Level*>(named)) {
        name = level->getName();
    } else if (named == nullptr && kind == 1) {
        return Player::getPropertyDisplayName(id);
    } else if (named == nullptr && kind == 2) {
        Item* item = ItemCache::sharedItemCache()->getItem(id);
        name = item != nullptr ? item->getName() : nullptr;
    } else if (named == nullptr && kind == 3) {
        GearCraft* craft = GearCraftCache::sharedGearCraftCache()->getGearCraft(id);
        name = craft != nullptr ? craft->getName() : nullptr;
    }
    return safeFormatString("%s", name != nullptr ? name->getCString() : "");
}

CCString* CampaignData::getDropDisplayName(const CampaignData* record)
{
    // A null record passes kind 0, which matches no table and gives the empty text.
    return getDropDisplayName(record != nullptr ? record->getCampaign() : nullptr, 0, 0);
}

// What an obtain answer asked about.
int32_t CampaignData::getObtainKind() const
{
    return m_obtainKind;
}

void CampaignData::setObtainKind(int32_t kind)
{
    m_obtainKind = kind;
}

int32_t CampaignData::getObtainId() const
{
    return m_obtainId;
}

void CampaignData::setObtainId(int32_t id)
{
    m_obtainId = id;
}
