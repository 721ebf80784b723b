#pragma once

#include <cstdint>

#include "core/CCObject.h"
#include "data/SharedDataCache.h"
#include "framework/MICanLoad.h"

class CCArray;
class CampaignEnemy;

// The enemy kinds of "campaign_enemies.xml".
class CampaignEnemyCache : public CCObject, public MICanLoad
{
public:
    static CampaignEnemyCache* sharedCampaignEnemyCache()
    {
        return SharedDataCache<CampaignEnemyCache>::get();
    }
    static void purgeSharedCampaignEnemyCache() { SharedDataCache<CampaignEnemyCache>::purge(); }

    // 0, logged as "CampaignEnemy failed to init", when the file is missing or not XML (the enemies held
    // before stay) or a record fails (the records before it stay).
    int load() override;
    void unload() override;
    // Null before the first load.
    virtual CCArray* getCampaignEnemies() const { return m_campaignEnemies; }

    // The first enemy kind of the id; null when there is none.
    CampaignEnemy* getCampaignEnemy(int32_t id) const;

protected:
    friend class SharedDataCache<CampaignEnemyCache>;
    CampaignEnemyCache() = default;
    ~CampaignEnemyCache() override;

private:
    CCArray* m_campaignEnemies = nullptr;
};
