/*
 * Turns a building id into the right reaction for the current screen: a switch to the city, a
 * popup, a toast or a server query. openBuildingPopup checks the screen, then the player, then the
 * building's level, and the popups come from one replaceable factory that starts as a logging
 * stub. A popup opened here becomes a child of the given parent, or goes on the current main layer
 * when there is no parent.
 */
#include "screens/city/OpenBuildingPopup.h"

#include <string>
#include <utility>

#include "core/CCLog.h"
#include "data/BuildingData.h"
#include "framework/MI.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/BrennmarPopupLayer.h"
#include "framework/ui/MIPopupLayer.h"
#include "framework/ui/ToastSprite.h"
#include "model/Player.h"
#include "protocol/ProtocolBuildingQueryStronghold.h"
#include "protocol/ProtocolBuildingQueryWonder.h"
#include "screens/city/MyCityMainLayer.h"

namespace {

MIPopupLayer* buildingPopupNotBuilt(int32_t buildingId, bool notBuilt)
{
    CCLog("not built yet: %s popup of building %d", notBuilt ? "level-up or speed-up" : "building", buildingId);
    return nullptr;
}

// The static lives inside the function so it is built on first use, which lets a screen register
// its factory during static initialisation in any order.
BuildingPopupSeams::BuildingPopup& buildingPopupFactory()
{
    static BuildingPopupSeams::BuildingPopup factory = buildingPopupNotBuilt;
    return factory;
}

void show(MIPopupLayer* popup, MIPopupLayer* parent)
{
    if (popup == nullptr) return;
    if (parent != nullptr) {
        parent->showChildPopup(popup, 1);
    } else if (MIMainLayer* screen = MIMainLayer::getCurrentMainLayer()) {
        screen->showPopup(popup);
    }
}

void closeParent(MIPopupLayer* parent)
{
    if (auto* popup = dynamic_cast<BrennmarPopupLayer*>(parent)) popup->onCloseButton();
}

}  // namespace

void BuildingPopupSeams::setBuildingPopup(BuildingPopup factory)
{
    // Calling an empty std::function throws, so the stub takes its place and createBuildingPopup
    // can call without a check.
    buildingPopupFactory() = factory ? std::move(factory) : BuildingPopup(buildingPopupNotBuilt);
}

MIPopupLayer* BuildingPopupSeams::createBuildingPopup(int32_t buildingId, bool notBuilt)
{
    return buildingPopupFactory()(buildingId, notBuilt);
}

void openBuildingPopup(int32_t buildingId, MIPopupLayer* parent)
{
    MIMainLayer* screen = MIMainLayer::getCurrentMainLayer();
    if (screen == nullptr || MI::sharedMI() == nullptr) return;
    if (screen->getTag() != MyCityMainLayer::kTag) {
        MI::sharedMI()->replaceMainLayer(MyCityMainLayer::create(), nullptr);
        return;
    }
    Player* player = Player::sharedPlayer();
    if (player == nullptr) return;
    if (player->getBuildingLevel(buildingId) < 1) {
        BuildingData* data = player->getBuildingData(buildingId);
        // A first build already running opens the popup without asking canBuildFirstLevel, and
        // even when data is null.
        const bool ordered = player->getBuildingOrder(0, buildingId) != nullptr;
        if (ordered || (data != nullptr && data->canBuildFirstLevel(*player))) {
            show(BuildingPopupSeams::createBuildingPopup(buildingId, true), parent);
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
        case 12:
            MI::sharedMI()->sendProtocol(new ProtocolBuildingQueryWonder(0), true);
            closeParent(parent);
            break;
        default:
            // Ids above 12 open nothing; id 4 at level 1 goes to the factory with notBuilt false.
            if (buildingId > 12) break;
            show(BuildingPopupSeams::createBuildingPopup(buildingId, false), parent);
            break;
    }
}
