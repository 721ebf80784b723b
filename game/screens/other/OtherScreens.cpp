/*
 * Plugs the reward, help, settings and similar screens into ScreenSeams, so that other areas can
 * open them without including their headers. Each entry is a captureless lambda that turns the
 * seam's plain value and object into a typed create call. Entries that return a popup leave
 * showing it to the caller, while the reward and feature-unlock popups are put on the current main
 * layer here. The help factory and tip hook sit on BrennmarPopupLayer instead, which is why
 * unregisterOtherScreens clears those two itself.
 */
#include "screens/other/OtherScreens.h"

#include "core/CCString.h"
#include "data/features/FeatureTipGroup.h"
#include "data/features/FeatureUnlockCache.h"
#include "data/StringResCache.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"
#include "core/CCArray.h"
#include "screens/other/DailyRewardPopupLayer.h"
#include "screens/other/FeatureTipLayer.h"
#include "screens/other/FeatureUnlockPopupLayer.h"
#include "screens/other/HelpGroupListPopupLayer.h"
#include "screens/other/HelpPopupLayer.h"
#include "screens/other/QuestScreens.h"
#include "screens/other/RewardPopupLayer.h"
#include "screens/other/SettingsPopupLayer.h"
#include "screens/other/SpecialRewardPopupLayer.h"
#include "screens/other/WonderScreens.h"

namespace {

// Looks the main layer up at the moment of the call, so the popup lands on whatever screen is
// current then. Without a screen or a popup nothing is shown.
void showOnScreen(MIPopupLayer* popup)
{
    MIMainLayer* screen = MIMainLayer::getCurrentMainLayer();
    if (screen != nullptr && popup != nullptr) screen->showPopup(popup);
}

}  // namespace

void registerOtherScreens()
{
    // The tag passes through unchanged and RewardPopupLayer compares it with its own constant. If
    // the two differed, an opener that wants no answer would still cause one.
    static_assert(ScreenSeams::kNoResultTag == RewardPopupLayer::kNoResultTag);
    ScreenSeams::setRewardPopup([](CCArray* rewards, const char* titleKey, int resultTag, MIPopupLayer* over) {
        MIPopupLayer* popup = RewardPopupLayer::create(getString(titleKey), resultTag, rewards);
        // An opener that is itself a popup gets the reward as its child; otherwise it goes
        // straight onto the screen.
        if (over != nullptr && popup != nullptr) {
            over->showChildPopup(popup, 0);
        } else {
            showOnScreen(popup);
        }
    });
    // The same popup for an opener that shows it itself, in its own place: the value is the result
    // tag, the object the rewards.
    ScreenSeams::setPopup(ScreenNames::kRewardPopupLayer,
                          [](int32_t resultTag, CCObject* object) -> MIPopupLayer* {
                              // The cast gives null for a missing object or one that is no array,
                              // and the popup then shows no reward columns.
                              return RewardPopupLayer::create(getString("get_reward"), resultTag,
                                                              dynamic_cast<CCArray*>(object));
                          });
    ScreenSeams::setFeatureUnlockPopup(
        [](FeatureUnlockLevel* entry) { showOnScreen(FeatureUnlockPopupLayer::create(entry)); });
    ScreenSeams::setFeatureTip([](int32_t groupId) { FeatureTipLayer::create(groupId); });
    ScreenSeams::setPopup(ScreenNames::kHelpPopupLayer, [](int32_t, CCObject* object) -> MIPopupLayer* {
        // An object that is no string ends up as an empty file name, so create gets a valid
        // pointer.
        auto* file = dynamic_cast<CCString*>(object);
        return HelpPopupLayer::create(file != nullptr ? file->getCString() : "");
    });
    ScreenSeams::setPopup(ScreenNames::kHelpGroupListPopupLayer, [](int32_t, CCObject*) -> MIPopupLayer* {
        return HelpGroupListPopupLayer::create();
    });
    ScreenSeams::setPopup(ScreenNames::kDailyRewardPopupLayer, [](int32_t, CCObject*) -> MIPopupLayer* {
        return DailyRewardPopupLayer::create();
    });
    ScreenSeams::setPopup(ScreenNames::kSettingsPopupLayer, [](int32_t, CCObject*) -> MIPopupLayer* {
        return SettingsPopupLayer::create();
    });
    // The value is the gold price, the object the offered rewards.
    ScreenSeams::setPopup(ScreenNames::kSpecialRewardPopupLayer, [](int32_t price, CCObject* object) -> MIPopupLayer* {
        return SpecialRewardPopupLayer::create(dynamic_cast<CCArray*>(object), price);
    });
    registerWonderScreens();

    registerQuestScreens();

    BrennmarPopupLayer::setHelpPopupFactory(
        [](const char* helpFileName) -> MIPopupLayer* {
            // A popup without a help file keeps its place rather than hiding behind an empty viewer.
            if (helpFileName == nullptr || *helpFileName == '\0') return nullptr;
            return HelpPopupLayer::create(helpFileName);
        });
    BrennmarPopupLayer::setFeatureTipHook([](int layerId) {
        FeatureTipGroup* group =
            FeatureUnlockCache::sharedFeatureUnlockCache()->findTriggeredTipGroup(layerId, -1);
        // No matching group means no tip; otherwise the layer gets the group's id, as with the tip
        // seam above.
        if (group != nullptr) FeatureTipLayer::create(group->getId());
    });
}

void unregisterOtherScreens()
{
    BrennmarPopupLayer::setHelpPopupFactory(nullptr);
    BrennmarPopupLayer::setFeatureTipHook(nullptr);
}
