#include "data/campaign/CampaignSkill.h"

std::string CampaignSkill::getDescription() const
{
    const bool showChance = getShowChance() == 1;
    const bool whole = (getId() == 8 && showChance) || (getId() == 14 && !showChance);
    return describe(showChance, getShowParam() == 1, whole ? getParam() : getParam() / 10);
}
