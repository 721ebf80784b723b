#pragma once

#include <array>
#include <cstdint>

#include "data/RecordArrayCache.h"
#include "data/SharedDataCache.h"

class Campaign;
class Level;

// The campaigns of "campaigns.xml" with their levels, and the star and layout constants of the
// campaign map.
class CampaignCache : public RecordArrayCache
{
public:
    static CampaignCache* sharedCampaignCache() { return SharedDataCache<CampaignCache>::get(); }
    static void purgeSharedCampaignCache() { SharedDataCache<CampaignCache>::purge(); }

    // 0, logged as "Campaign failed to init", when the file is missing or not XML, or a root
    // attribute is missing or a threshold list has fewer than three values: the cache then keeps
    // what it had. Also 0 when a campaign fails; the campaigns before it stay.
    int load() override;
    // Back to no campaigns and zero constants.
    void unload() override;
    // Star counts of the three chests; three entries, never null.
    virtual const int32_t* getRewardThresholds() const { return m_rewardThresholds.data(); }
    // Progress percentages for one, two and three stars; three entries, never null.
    virtual const int32_t* getRankThresholds() const { return m_rankThresholds.data(); }
    virtual float getTitleBgHeight() const { return m_titleBgHeight; }
    virtual float getImageHeightMax() const { return m_imageHeightMax; }
    virtual int32_t getImagePixelHeightMax() const { return m_imagePixelHeightMax; }
    // Never null.
    virtual CCArray* getCampaigns() const { return records(); }

    // The first campaign with the id, or null.
    Campaign* getCampaign(int32_t id) const;
    // The first level with the id, the campaigns and their levels searched in order; or null.
    Level* findLevel(int32_t id) const;

    static constexpr int kThresholdCount = 3;

protected:
    friend class SharedDataCache<CampaignCache>;
    CampaignCache() = default;

private:
    std::array<int32_t, kThresholdCount> m_rewardThresholds{};
    std::array<int32_t, kThresholdCount> m_rankThresholds{};
    float m_titleBgHeight = 0;
    float m_imageHeightMax = 0;
    int32_t m_imagePixelHeightMax = 0;
};
