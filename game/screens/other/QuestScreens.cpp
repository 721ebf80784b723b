/*
 * Registers the quest, event, buff and portrait screens with ScreenSeams. Most entries only
 * convert the generic object and call create; the portrait chooser also reads its value to pick
 * one of three set-ups. The main quest sprite is a piece placed inside a given parent, and the
 * quest target entry is an action that returns nothing.
 */
#include "screens/other/QuestScreens.h"

#include "core/CCArray.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "data/quests/QuestData.h"
#include "model/alliance/Alliance.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/ScreenText.h"
#include "screens/main/ScreenSeams.h"
#include "screens/other/BuffPopupLayer.h"
#include "screens/other/EventListPopupLayer.h"
#include "screens/other/GoToQuestTarget.h"
#include "screens/other/MainQuestSprite.h"
#include "screens/other/QuestListPopupLayer.h"
#include "screens/other/SelectPortraitPopupLayer.h"

namespace {

constexpr const char* kPortraitFrame = "frame_quality_0.png";

// The value is the purpose for the alliance badges and the gold price for the hero's portrait.
MIPopupLayer* createPortraitChooser(int32_t value, CCObject* object)
{
    // The two purpose constants are tested first and whatever is left counts as a gold price, so a
    // price must not equal either of them.
    GameData* data = GameData::sharedGameData();
    if (value == SelectPortraitPopupLayer::kAllianceBadge) {
        // Asked for by the alliance settings, with their alliance.
        return SelectPortraitPopupLayer::create(ScreenText::kGoldProperty, data->getAllianceChangePortraitCost(), nullptr,
                                                data->getAlliancePortraitIdMax(), "face_alliance_%d.png",
                                                kPortraitFrame, value, static_cast<Alliance*>(object));
    }
    // No cost and no text, so the popup draws no price line. The chosen id goes to the current
    // main layer instead of the server.
    if (value == SelectPortraitPopupLayer::kHandBack) {
        return SelectPortraitPopupLayer::create(SelectPortraitPopupLayer::kNoCost, 0, nullptr,
                                                data->getAlliancePortraitIdMax(), "face_alliance_%d.png",
                                                kPortraitFrame, value, nullptr);
    }
    // The value is the price here, hence the purpose is named explicitly. A price of 0 is shown as
    // free.
    return SelectPortraitPopupLayer::create(ScreenText::kGoldProperty, value, getString("change_portrait"),
                                            data->getPortraitIdMax(), "mface_%d.png", kPortraitFrame,
                                            SelectPortraitPopupLayer::kHeroPortrait, nullptr);
}

}  // namespace

void registerQuestScreens()
{
    ScreenSeams::setPopup(ScreenNames::kQuestListPopupLayer, [](int32_t, CCObject* object) -> MIPopupLayer* {
        return QuestListPopupLayer::create(dynamic_cast<CCArray*>(object));
    });
    ScreenSeams::setPiece(ScreenNames::kMainQuestSprite,
                          [](const ScreenSeams::Place& place, int32_t, CCObject*) -> CCNode* {
                              return MainQuestSprite::create(place.rect, place.touchPriority, place.parent);
                          });
    // The object must be a QuestData, as the cast does not check. There is no popup to pass along,
    // unlike the go-to button in QuestTableView.
    ScreenSeams::setQuestTarget([](CCObject* quest) { goToQuestTarget(static_cast<QuestData*>(quest), nullptr); });
    ScreenSeams::setPopup(ScreenNames::kEventListPopupLayer, [](int32_t, CCObject* object) -> MIPopupLayer* {
        return EventListPopupLayer::create(dynamic_cast<CCArray*>(object));
    });
    ScreenSeams::setPopup(ScreenNames::kBuffPopupLayer,
                          [](int32_t, CCObject*) -> MIPopupLayer* { return BuffPopupLayer::create(); });
    ScreenSeams::setPopup(ScreenNames::kSelectPortraitPopupLayer, createPortraitChooser);
}
