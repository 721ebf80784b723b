#pragma once

#include <cstdint>

#include "core/CCObject.h"
#include "data/SharedDataCache.h"
#include "framework/MICanLoad.h"

class CCArray;
class CampaignEnemySkill;
class CampaignSkill;

// The player's campaign skills (also the gear runes) and the enemies' skills of
// "campaign_skill.xml".
class CampaignSkillCache : public CCObject, public MICanLoad
{
public:
    static CampaignSkillCache* sharedCampaignSkillCache()
    {
        return SharedDataCache<CampaignSkillCache>::get();
    }
    static void purgeSharedCampaignSkillCache() { SharedDataCache<CampaignSkillCache>::purge(); }

    // 0, logged as "CampaignSkill failed to init", when the file is missing or not XML (the
    // skills held before stay) or a record lacks an attribute (the records before it stay).
    int load() override;
    void unload() override;
    // Null before the first load.
    virtual CCArray* getCampaignSkills() const { return m_campaignSkills; }
    virtual CCArray* getCampaignEnemySkills() const { return m_campaignEnemySkills; }

    // The first skill of the id; null when there is none.
    CampaignSkill* getCampaignSkill(int32_t id) const;
    CampaignEnemySkill* getCampaignEnemySkill(int32_t id) const;
    // A new autoreleased array of the skill ids a fight checks when a tile opens: 4, 6, 7, 8, 14,
    // 20, 21 as CCInteger.
    static CCArray* createSkillIdList();

protected:
    friend class SharedDataCache<CampaignSkillCache>;
    CampaignSkillCache() = default;
    ~CampaignSkillCache() override;

private:
    CCArray* m_campaignSkills = nullptr;
    CCArray* m_campaignEnemySkills = nullptr;
};
