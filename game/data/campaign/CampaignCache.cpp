/*
 * Loads the map's constants and campaigns in two stages, and finds campaigns and levels by id. The
 * root attributes go into locals first; once all have been read, the old contents are dropped, the
 * constants stored and the campaigns read into the base class's array. A failure in the first
 * stage therefore changes nothing, while one in the second leaves the new constants in place.
 */
#include "data/campaign/CampaignCache.h"

#include <string>
#include <vector>

#include "core/CCArray.h"
#include "data/RecordReader.h"
#include "data/campaign/Campaign.h"
#include "data/campaign/Level.h"
#include "framework/MIXml.h"

namespace {

constexpr const char* kLogText = "Campaign";

void readThresholds(RecordReader& r, const char* name,
                    std::array<int32_t, CampaignCache::kThresholdCount>* field)
{
    std::vector<std::string> pieces;
    r.list(name, &pieces, CampaignCache::kThresholdCount);
    // A list that is too short fails the reader, so returning here keeps pieces[i] within bounds.
    if (!r.ok()) return;
    for (size_t i = 0; i < field->size(); ++i) (*field)[i] = MIXml::parseInt(pieces[i].c_str());
}

}  // namespace

int CampaignCache::load()
{
    return loadFile("campaigns.xml", kLogText, [this](const TiXmlElement* root) {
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
        if (!r.ok()) return false;
        // This must come before the assignments below, since unload() also sets the constants to
        // zero.
        unload();
        m_rewardThresholds = rewardThresholds;
        m_rankThresholds = rankThresholds;
        m_titleBgHeight = titleBgHeight;
        m_imageHeightMax = imageHeightMax;
        m_imagePixelHeightMax = imagePixelHeightMax;
        return RecordReader::readChildren<Campaign>(root, "campaign", records(), kLogText);
    });
}

void CampaignCache::unload()
{
    m_rewardThresholds.fill(0);
    m_rankThresholds.fill(0);
    m_titleBgHeight = 0;
    m_imageHeightMax = 0;
    m_imagePixelHeightMax = 0;
    // The base class holds the campaign array, so it has to do its own part of the unloading.
    RecordArrayCache::unload();
}

Campaign* CampaignCache::getCampaign(int32_t id) const
{
    return RecordReader::findById<Campaign>(records(), id);
}

Level* CampaignCache::findLevel(int32_t id) const
{
    CCArray* campaigns = records();
    for (unsigned int i = 0; i < campaigns->count(); ++i) {
        // Levels are stored per campaign, so each campaign's list is searched in turn; if two
        // campaigns share a level id, the earlier one's level is returned.
        Level* level = RecordReader::findById<Level>(
            static_cast<Campaign*>(campaigns->objectAtIndex(i))->getLevels(), id);
        if (level != nullptr) return level;
    }
    return nullptr;
}
