/*
 * Releases the thumbnail and chooses the description's form by skill id; outside 17 and 3, a param
 * of 250 is passed on as 25.
 */
#include "data/campaign/CampaignEnemySkill.h"

#include "core/CCString.h"

CampaignEnemySkill::~CampaignEnemySkill()
{
    if (m_thumbnail != nullptr) m_thumbnail->release();
}

std::string CampaignEnemySkill::getDescription() const
{
    if (getId() == 17) return describe(true, false, 0);
    if (getId() == 3) return describe(false, true, getParam());
    return describeAsShown(getParam() / 10);
}
