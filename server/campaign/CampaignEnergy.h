#pragma once

#include <cstdint>

#include "campaign/ServerCampaignPlayer.h"
#include "wire/WireFields.h"
#include "wire/WireFrames.h"

// The campaign energy of "gamedata.xml": points up to a most, one back per restore duration.
class CampaignEnergy
{
public:
    static constexpr int32_t kProperty = 800006;

    // The defaults stand for a file that cannot be read.
    static CampaignEnergy parse(const WireBytes& gameDataFile);

    int32_t most() const { return m_most; }
    // The points now; more than the most only when that many were given.
    int32_t now(const ServerCampaignPlayer& campaign, int64_t now) const;
    // Takes the points when that many are there; false, and nothing taken, otherwise.
    bool spend(ServerCampaignPlayer& campaign, int32_t points, int64_t now) const;
    // The property update of the energy: points and the time since the last point came back.
    void write(WireFields& out, const ServerCampaignPlayer& campaign, int64_t now) const;

private:
    int32_t m_most = 50;
    int64_t m_restoreMs = 360000;
};
