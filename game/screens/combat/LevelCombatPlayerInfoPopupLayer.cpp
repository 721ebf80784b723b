/*
 * Fills a popup from the shared fight: its loot in one row of icons with amounts beneath, then its
 * campaign skills in two columns. Everything is read and laid out once, inside show, so a fight
 * must exist by then.
 */
#include "screens/combat/LevelCombatPlayerInfoPopupLayer.h"

#include "core/CCArray.h"
#include "data/campaign/CampaignSkillData.h"
#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/RewardSprite.h"
#include "model/campaign/LevelCombatData.h"
#include "model/rewards/Reward.h"
#include "screens/combat/LevelCombatCampaignSkillSprite.h"
#include "screens/combat/LevelCombatItemDetailPopupLayer.h"
#include "screens/common/TextOf.h"

LevelCombatPlayerInfoPopupLayer::LevelCombatPlayerInfoPopupLayer()
{
}

LevelCombatPlayerInfoPopupLayer* LevelCombatPlayerInfoPopupLayer::create()
{
    // Autoreleased, so a caller that wants it past the current pool must have it retained.
    auto* popup = new LevelCombatPlayerInfoPopupLayer();
    popup->autorelease();
    return popup;
}

bool LevelCombatPlayerInfoPopupLayer::show(int argument)
{
    // The base popup goes first; if it refuses, nothing is added.
    if (!BrennmarPopupLayer::show(argument)) return false;
    LevelCombatItemDetailPopupLayer::addCloseAnywhere(this);
    // Widths follow from the heights used below, 0.065 and 0.16, so both pictures keep their
    // proportions.
    const float a = imageWidthRatio("bg_text_19.png", 0.065f, this);
    const float r = imageWidthRatio("frame_quality_0.png", 0.16f, this);
    MISprite::create("bg_text_19.png", CCRect(a / 2 + 0.05f, 0.905f, a, 0.065f), this, 2);
    MILabelTTF::create(getString("loot"), 0.039f, CCRect(a / 2 + 0.05f, 0.905f, 0.9f * a, 0.065f), this, 1, 1, 1);
    LevelCombatData* fight = LevelCombatData::sharedLevelCombatData();
    CCArray* loot = fight->getLoot();
    for (unsigned int i = 0; i < loot->count(); ++i) {
        auto* reward = static_cast<Reward*>(loot->objectAtIndex(i));
        // Steps by one icon plus a 0.02 gap without wrapping: with r = 0.2, x runs 0.15, 0.37,
        // 0.59.
        const float x = r / 2 + 0.05f + static_cast<float>(i) * (r + 0.02f);
        RewardSprite::create(reward, CCRect(x, 0.7825f, r, 0.16f), getTouchPriority(), this, nullptr, nullptr);
        MILabelTTF::create(textOf(reward->getAmountText()), 0.039f, CCRect(x, 0.67f, 0.9f * a, 0.065f), this, 1, 1, 1);
    }
    MISprite::create("bg_text_19.png", CCRect(a / 2 + 0.05f, 0.605f, a, 0.065f), this, 2);
    MILabelTTF::create(getString("rune"), 0.039f, CCRect(a / 2 + 0.05f, 0.605f, 0.9f * a, 0.065f), this, 1, 1, 1);
    CCArray* skills = fight->getCampaignSkills();
    for (unsigned int i = 0; i < skills->count(); ++i) {
        // Even indices go left, odd right; i / 2 drops the remainder, so skills 0 and 1 share y
        // 0.4825 and skill 2 starts the next row at 0.3125.
        const float x = i % 2 == 0 ? 0.27f : 0.73f;
        const float y = 0.4825f - 0.17f * static_cast<float>(i / 2);
        LevelCombatCampaignSkillSprite::create(static_cast<CampaignSkillData*>(skills->objectAtIndex(i)),
                                               CCRect(x, y, 0.44f, 0.16f), getTouchPriority(), this);
    }
    return true;
}
