#pragma once

#include <cstdint>

#include "core/CCArray.h"
#include "core/CCInteger.h"
#include "core/CCString.h"
#include "data/campaign/CampaignEnemy.h"
#include "data/campaign/CampaignEnemyCache.h"
#include "data/features/FeatureTipGroup.h"
#include "data/features/FeatureUnlockCache.h"
#include "data/items/Scroll.h"
#include "data/items/ScrollCache.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"

// The account every login leaves current: the login finds or adds the player's saved account and
// makes it current, so every screen after the first login has one. By default it is new on the
// device, where the login counts every tip as shown (the feature tips, the fight's prompts and
// drops, every scroll and enemy of the loaded data); without `everyTipShown` it is the one a
// register makes, which has seen none. It is held in memory only; nothing is written. Taken back
// with dropAccount().
inline Account* giveAccount(bool everyTipShown = true)
{
    Account* account = Account::create();
    account->setId(1);
    account->setUsername(CCString::create("player"));
    account->setPassword(CCString::create("secret"));
    AccountCache* accounts = AccountCache::sharedAccountCache();
    accounts->getAccounts()->insertObject(account, 0);
    accounts->setCurrentAccount(account);
    if (!everyTipShown) return account;
    CCArray* tips = account->getShownTips();
    const auto add = [tips](int32_t id) { tips->addObject(CCInteger::create(id)); };
    if (CCArray* groups = FeatureUnlockCache::sharedFeatureUnlockCache()->getFeatureTipGroups()) {
        for (unsigned int i = 0; i < groups->count(); ++i)
            add(static_cast<FeatureTipGroup*>(groups->objectAtIndex(i))->getId());
    }
    for (int32_t id = 100001; id <= 100004; ++id) add(id);
    for (int32_t id = 200001; id <= 200008; ++id) add(id);
    if (CCArray* scrolls = ScrollCache::sharedScrollCache()->getScrolls()) {
        for (unsigned int i = 0; i < scrolls->count(); ++i)
            add(400001 + static_cast<Scroll*>(scrolls->objectAtIndex(i))->getId());
    }
    if (CCArray* enemies = CampaignEnemyCache::sharedCampaignEnemyCache()->getCampaignEnemies()) {
        for (unsigned int i = 0; i < enemies->count(); ++i)
            add(300001 + static_cast<CampaignEnemy*>(enemies->objectAtIndex(i))->getId());
    }
    return account;
}

// No current account and the account list as it was before giveAccount().
inline void dropAccount()
{
    AccountCache* accounts = AccountCache::sharedAccountCache();
    if (Account* account = accounts->getCurrentAccount()) accounts->getAccounts()->removeObject(account);
    accounts->setCurrentAccount(nullptr);
}
