/*
 * Loads the campaigns and the constants stored on their root element into a shared cache created
 * on first use. load reads the constants into locals, then clears the cache, stores them and
 * appends the campaigns. Lookups walk the lists and return borrowed pointers, which a caller must
 * retain to keep past an unload or reload.
 */
#include "data/CampaignCache.h"

#include <tinyxml.h>

#include <string>
#include <vector>

#include "data/Campaign.h"
#include "data/Level.h"
#include "data/RecordReader.h"
#include "framework/MIXml.h"

namespace {

CampaignCache* s_shared = nullptr;

constexpr const char* kLogText = "Campaign";

void readThresholds(RecordReader& r, const char* name, std::array<int32_t, CampaignCache::kThresholdCount>* field)
{
    std::vector<std::string> pieces;
    r.list(name, &pieces, CampaignCache::kThresholdCount);
    // Without this check the loop could index past the end of pieces after a failed read. On
    // failure the field keeps its former values.
    if (!r.ok()) return;
    for (size_t i = 0; i < field->size(); ++i) (*field)[i] = MIXml::parseInt(pieces[i].c_str());
}

}  // namespace

CampaignCache* CampaignCache::sharedCampaignCache()
{
    if (s_shared == nullptr) s_shared = new CampaignCache();
    return s_shared;
}

void CampaignCache::purgeSharedCampaignCache()
{
    if (s_shared == nullptr) return;
    s_shared->release();
    s_shared = nullptr;
}

CampaignCache::CampaignCache() : m_campaigns(RecordReader::newArray()) {}

CampaignCache::~CampaignCache()
{
    m_campaigns->release();
}

int CampaignCache::load()
{
    auto document = MIXml::readDocument("campaigns.xml");
    const TiXmlElement* root = MIXml::root(document.get());
    if (root == nullptr) return RecordReader::failed(kLogText);
    // The constants are read whole before anything is given up for them.
    std::array<int32_t, kThresholdCount> rewardThresholds{};
    std::array<int32_t, kThresholdCount> rankThresholds{};
    float titleBgHeight = 0;
    float imageHeightMax = 0;
    int32_t imagePixelHeightMax = 0;
    RecordReader r(root, kLogText);
    readThresholds(r, "campaign_reward_threshold", &rewardThresholds);
    readThresholds(r, "campaign_rank_threshold", &rankThresholds);
    r.real("title_bg_height", &titleBgHeight);
    r.real("image_height_max", &imageHeightMax);
    r.integer("image_pixel_height_max", &imagePixelHeightMax);
    // One check covers all five constants. Returning here leaves the previous constants and
    // campaigns untouched, while a campaign that fails further down leaves the new constants in
    // place.
    if (!r.ok()) return 0;
    unload();
    m_rewardThresholds = rewardThresholds;
    m_rankThresholds = rankThresholds;
    m_titleBgHeight = titleBgHeight;
    m_imageHeightMax = imageHeightMax;
    m_imagePixelHeightMax = imagePixelHeightMax;
    return RecordReader::readChildren<Campaign>(root, "campaign", m_campaigns, kLogText) ? 1 : 0;
}

void CampaignCache::unload()
{
    m_rewardThresholds.fill(0);
    m_rankThresholds.fill(0);
    m_titleBgHeight = 0;
    m_imageHeightMax = 0;
    m_imagePixelHeightMax = 0;
    m_campaigns->release();
    // A new empty array instead of null: the lookups and the destructor use m_campaigns without a
    // null check, and load appends to it right after calling unload.
    m_campaigns = RecordReader::newArray();
}

Campaign* CampaignCache::getCampaign(int32_t id) const
{
    return RecordReader::findById<Campaign>(m_campaigns, id);
}

// Searches campaign by campaign in list order, so if two campaigns had a level with the same id,
// the earlier campaign's would be returned. Null when none matches.
Level* CampaignCache::findLevel(int32_t id) const
{
    for (unsigned int i = 0; i < m_campaigns->count(); ++i) {
        Level* level = RecordReader::findById<Level>(static_cast<Campaign*>(m_campaigns->objectAtIndex(i))->getLevels(), id);
        if (level != nullptr) return level;
    }
    return nullptr;
}
