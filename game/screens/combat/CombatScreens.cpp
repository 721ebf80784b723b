/*
 * Registers the combat screens and popups under their names, each with a function that builds it
 * from a number and an object. The object comes untyped, so each function that uses it casts it
 * and copes with a missing or different one. registerCombatScreens() has to run before a screen is
 * opened by one of these names.
 */
#include "screens/combat/CombatScreens.h"

#include "data/campaign/Campaign.h"
#include "data/campaign/Level.h"
#include "framework/net/MILongLong.h"
#include "model/campaign/CampaignData.h"
#include "screens/combat/CampaignDetailPopupLayer.h"
#include "screens/combat/CampaignMainLayer.h"
#include "screens/combat/LevelCombatMainLayer.h"
#include "screens/combat/LevelCombatResultWinPopupLayer.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"

void registerCombatScreens()
{
    ScreenSeams::setMainLayer(ScreenNames::kLevelCombatMainLayer, [](int32_t, CCObject*) -> MILayer* {
        LevelCombatMainLayer* scene = LevelCombatMainLayer::create();
        // A fight that cannot be played is refused with a box; the player stays where they were.
        if (scene == nullptr) ScreenActions::requestFailed();
        return scene;
    });
    // Value: the fight's mode; object: the experience gained.
    ScreenSeams::setPopup(ScreenNames::kLevelCombatResultWinPopupLayer, [](int32_t mode, CCObject* object) -> MIPopupLayer* {
        const auto* experience = dynamic_cast<MILongLong*>(object);
        // A missing object, or one of another type, counts as no experience gained.
        return LevelCombatResultWinPopupLayer::create(mode, experience != nullptr ? experience->getValue() : 0);
    });
    ScreenSeams::setMainLayer(ScreenNames::kCampaignMainLayer, [](int32_t, CCObject* object) -> MILayer* {
        auto* campaign = dynamic_cast<Campaign*>(object);
        // The map can be opened with a campaign or with a level, which stands for its campaign.
        // Anything else leaves the pointer null, and the map then opens without a level query.
        if (auto* level = dynamic_cast<Level*>(object)) campaign = level->getCampaign();
        return CampaignMainLayer::create(campaign);
    });
    ScreenSeams::setPopup(ScreenNames::kCampaignDetailPopupLayer, [](int32_t, CCObject* object) -> MIPopupLayer* {
        // An object that is not campaign data reaches create() as null.
        return CampaignDetailPopupLayer::create(dynamic_cast<CampaignData*>(object));
    });
}
