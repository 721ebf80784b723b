/*
 * Decides what a touch on a building leads to, one check after another: the current screen, the
 * building's level, then its id. A check that settles the touch ends the call, so a screen change,
 * a popup, a toast and a query exclude each other. The helpers map an id to its popup name, test a
 * feature lock and close the popup the touch came from.
 */
#include "screens/city/orders/OpenBuildingPopup.h"

#include "data/city/BuildingData.h"
#include "data/features/FeatureUnlock.h"
#include "data/features/FeatureUnlockCache.h"
#include "framework/MI.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/BrennmarPopupLayer.h"
#include "framework/ui/MIPopupLayer.h"
#include "framework/ui/ToastSprite.h"
#include "model/Player.h"
#include "model/orders/PendingOrderBuilding.h"
#include "protocol/city/ProtocolBuildingQueryStronghold.h"
#include "protocol/city/ProtocolBuildingQueryWonder.h"
#include "protocol/city/ProtocolPrisonerQuery.h"
#include "screens/city/hud/MyCityMainLayer.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"

namespace {

// A null parent is fine, since dynamic_cast then yields null; a parent that is not a
// BrennmarPopupLayer stays open.
void closeParent(MIPopupLayer* parent)
{
    if (auto* popup = dynamic_cast<BrennmarPopupLayer*>(parent)) popup->onCloseButton();
}

// The popup of a built building by its id; empty for ids that send a query instead.
const char* popupOfBuilding(int32_t buildingId)
{
    // Ids 1, 3 and 4 share the resource popup. The result must never be null, because the default
    // case of openBuildingPopup() reads its first character.
    switch (buildingId) {
        case 1:
        case 3:
        case 4:
            return ScreenNames::kMyCityResourcePopupLayer;
        case 2:
            return ScreenNames::kMyCityDefenceCenterPopupLayer;
        case 6:
            return ScreenNames::kMyCityCasinoSelectMultiPopupLayer;
        case 7:
            return ScreenNames::kMyCityAcademyPopupLayer;
        case 8:
            return ScreenNames::kMyCityStorageHousePopupLayer;
        case 9:
            return ScreenNames::kMyCityBarrackPopupLayer;
        case 10:
            return ScreenNames::kMyCityHospitalPopupLayer;
        case 11:
            return ScreenNames::kMyCityHallOfWarPopupLayer;
        default:
            return "";
    }
}

// True when the feature is open; otherwise its locked text as a toast.
bool unlockedOrToast(int32_t feature)
{
    // The toast is part of the test, so a caller that gets false has nothing more to tell the
    // player.
    FeatureUnlockCache* features = FeatureUnlockCache::sharedFeatureUnlockCache();
    if (features->isFeatureUnlocked(feature)) return true;
    ToastSprite::showToast(features->getLockedText(feature));
    return false;
}

}  // namespace

void openBuildingPopup(int32_t buildingId, MIPopupLayer* parent)
{
    if (MIMainLayer::getCurrentMainLayer()->getTag() != MyCityMainLayer::kTag) {
        // The switch uses up the touch: buildingId is not passed on, so this call opens no popup
        // in the city.
        MI::sharedMI()->replaceMainLayer(MyCityMainLayer::create(), nullptr);
        return;
    }
    Player* player = Player::sharedPlayer();
    if (player->getBuildingLevel(buildingId) < 1) {
        BuildingData* data = player->getBuildingData(buildingId);
        // The order is looked up first, so a building at level 0 that already has one gets the
        // speed-up popup and not the build page again. With neither order nor data nothing
        // happens.
        if (PendingOrder* order = player->getBuildingOrder(0, buildingId)) {
            ScreenSeams::showPopup(ScreenNames::kSpeedUpPopupLayer, buildingId, order, parent);
        } else if (data != nullptr && data->canBuildFirstLevel(*player)) {
            ScreenSeams::showPopup(ScreenNames::kBuildingLevelUpPopupLayer, buildingId, nullptr, parent);
        } else if (data != nullptr) {
            ToastSprite::showToast(data->getBuildPrerequisiteText().c_str());
        }
        return;
    }
    switch (buildingId) {
        case 0:
            closeParent(parent);
            MI::sharedMI()->sendProtocol(new ProtocolBuildingQueryStronghold(), true);
            break;
        case 5:
            closeParent(parent);
            MI::sharedMI()->sendProtocol(new ProtocolPrisonerQuery(), true);
            break;
        case 6:
            if (unlockedOrToast(FeatureUnlock::featureOfBuilding(buildingId)))
                ScreenSeams::showPopup(popupOfBuilding(buildingId), buildingId, nullptr, parent);
            break;
        case 12:
            // A locked feature leaves the switch before the query, so the parent stays open under
            // the toast.
            if (!unlockedOrToast(FeatureUnlock::featureOfBuilding(buildingId))) break;
            MI::sharedMI()->sendProtocol(new ProtocolBuildingQueryWonder(0), true);
            closeParent(parent);
            break;
        default:
            if (*popupOfBuilding(buildingId) != '\0')
                ScreenSeams::showPopup(popupOfBuilding(buildingId), buildingId, nullptr, parent);
            break;
    }
}
