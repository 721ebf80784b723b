/*
 * Works out campaign energy from a stored number of points and a time stamp, without any timer.
 * Reading derives the points regained since the stamp and stores nothing; only spend() writes both
 * values back, and they must change together or regained time would be counted twice or lost.
 */
#include "campaign/CampaignEnergy.h"

#include <algorithm>

#include "service/BundleXml.h"

CampaignEnergy CampaignEnergy::parse(const WireBytes& gameDataFile)
{
    CampaignEnergy energy;
    TiXmlDocument document;
    const TiXmlElement* root = parseBundleXml(gameDataFile, document);
    if (root == nullptr) return energy;
    int most = 0;
    double restore = 0;
    if (root->QueryIntAttribute("energy_max", &most) == TIXML_SUCCESS && most >= 0) energy.m_most = most;
    // The duration is used as a divisor, so values below 1 keep the default.
    if (root->QueryDoubleAttribute("energy_restore_duration", &restore) == TIXML_SUCCESS && restore >= 1)
        energy.m_restoreMs = static_cast<int64_t>(restore);
    return energy;
}

int32_t CampaignEnergy::now(const ServerCampaignPlayer& campaign, int64_t now) const
{
    if (campaign.energy >= m_most) return campaign.energy;
    // A stamp later than the current time counts as no time passed.
    const int64_t elapsed = std::max<int64_t>(0, now - campaign.energyStamp);
    const int64_t back = elapsed / m_restoreMs;
    return static_cast<int32_t>(std::min<int64_t>(m_most, campaign.energy + back));
}

bool CampaignEnergy::spend(ServerCampaignPlayer& campaign, int32_t points, int64_t now) const
{
    const int32_t held = this->now(campaign, now);
    if (points < 0 || held < points) return false;
    // What has come back so far is counted in; the part of a point on its way keeps running.
    if (held >= m_most) {
        campaign.energyStamp = now;
    } else {
        const int64_t elapsed = std::max<int64_t>(0, now - campaign.energyStamp);
        // With 360000 ms a point, 10 points stored at 0 are 12 at 800000; spending 5 stores 7 with
        // the stamp at 720000, so the 80000 ms already waited still count. At the maximum nothing
        // is on its way, hence the fresh start above.
        campaign.energyStamp = now - elapsed % m_restoreMs;
    }
    campaign.energy = held - points;
    return true;
}

void CampaignEnergy::write(WireFields& out, const ServerCampaignPlayer& campaign, int64_t now) const
{
    const int32_t held = this->now(campaign, now);
    int64_t since = 0;
    if (held < m_most) since = std::max<int64_t>(0, now - campaign.energyStamp) % m_restoreMs;
    out.int32(kProperty).int32(held).int64(since);
}
