#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "campaign/ServerCampaignPlayer.h"
#include "wire/WireFrames.h"

// The campaigns and their levels as the bundle's "campaigns.xml" has them.
class CampaignRules
{
public:
    struct Level
    {
        int32_t id = 0;
        int32_t energy = 0;
        int32_t floors = 1;
        int32_t clearsMax = 0;
        // One piece of each resource, item and gear-craft reward; gears never lie on a floor.
        std::vector<ServerCampaignPlayer::Loot> loot;
    };
    struct Campaign
    {
        int32_t id = 0;
        std::vector<Level> levels;
        // The star chests in order; a kind this server does not pay has type 0.
        std::vector<ServerCampaignPlayer::Loot> chests;
    };

    // Nothing of a file that cannot be read.
    static CampaignRules parse(const WireBytes& campaignsFile, const WireBytes& enemiesFile);

    const std::vector<Campaign>& campaigns() const { return m_campaigns; }
    // The ids of "campaign_enemies.xml", in file order.
    const std::vector<int32_t>& enemies() const { return m_enemies; }
    // Null for an id no campaign has.
    const Level* level(int32_t id) const;
    // The campaign holding a level; null for none.
    const Campaign* campaignOf(int32_t levelId) const;
    // The level of a lair: its level counts through all the campaigns' levels in file order, the
    // last one standing for the stronger lairs; null without levels.
    const Level* lairLevel(int32_t lairLevel) const;
    // Null for an id no campaign has.
    const Campaign* campaign(int32_t id) const;
    // The stars chest `tier` (0-2) needs; 0 outside.
    int32_t chestStars(int32_t tier) const;
    // Stars for a won fight's progress percent, as the fight screen counts them: three from the
    // last rank threshold, two from the second, else one.
    int32_t stars(int32_t progressPercent) const;
    // A level is open when it is the first of all, or the level before it has a star.
    bool unlocked(const ServerCampaignPlayer& progress, int32_t levelId) const;

private:
    std::vector<Campaign> m_campaigns;
    std::vector<int32_t> m_enemies;
    std::array<int32_t, 3> m_rankThresholds = {40, 70, 100};
    std::array<int32_t, 3> m_chestThresholds = {3, 6, 9};
};
