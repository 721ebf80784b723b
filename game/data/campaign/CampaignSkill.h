#pragma once

#include <string>

#include "data/campaign/CampaignSkillRecord.h"

// A skill the player brings into a campaign fight, also set into gear as a rune.
class CampaignSkill : public CampaignSkillRecord
{
public:
    // The shared attributes, without "thumbnail"; false (logged as "CampaignSkill failed to
    // init") at the first missing one.
    bool initWithXml(const TiXmlElement* element) { return read(element, nullptr); }

    // The format filled with the chance and/or param as the show flags say; the param is per
    // mille shown as percent (divided by 10) except for skills 8 and 14, which show it whole.
    std::string getDescription() const;
};
