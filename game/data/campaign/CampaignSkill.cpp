#include "data/campaign/CampaignSkill.h"

std::string CampaignSkill::getDescription() const
{
    // Skill 8 shows its param whole beside the chance, skill 14 alone.
    const bool whole = (getId() == 8 && getShowChance() == 1) || (getId() == 14 && getShowChance() == 0);
    return describeAsShown(whole ? getParam() : getParam() / 10);
}
