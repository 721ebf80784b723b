#pragma once

#include <cstdint>

#include "screens/common/ScreenTags.h"
#include "screens/main/BrennmarMainLayer.h"

class CCNode;
class MyCityBackgroundLayer;

// The player's home screen: the city view and the HUD, built once the screen has entered (after
// its pictures were loaded) and hidden while popups cover it; on entry the enter action another
// screen left, else one first-time prompt (bind account, rate, share) or the daily reward.
// Screens of other areas it reaches by class name: the HUD node "MyCityForegroundLayer" (value 0,
// object this layer, its parent), and the popups "GearForgePopupLayer", "SettingsPopupLayer" and
// "DailyRewardPopupLayer" (value 0, no object). The HUD's area is registered before any city is
// made, as the launch registers every area; the city and its HUD are built once, when it enters,
// before any popup can open on it.
class MyCityMainLayer : public BrennmarMainLayer
{
public:
    static constexpr int kTag = ScreenTag::kCity;
    // The first-time prompts' message boxes.
    static constexpr int kSharePromptTag = ScreenTag::kSharePrompt;
    static constexpr int kRatePromptTag = ScreenTag::kRatePrompt;
    static constexpr int kBindAccountPromptTag = ScreenTag::kBindAccountPrompt;
    static constexpr int kHudTag = ScreenTag::kCityHud;
    static constexpr int kPendingOrderListTag = ScreenTag::kPendingOrderList;
    static constexpr int kFeatureTipTag = ScreenTag::kFeatureTip;

    MyCityMainLayer();
    ~MyCityMainLayer() override;

    // Built by the facade's replace-main-layer. Autoreleased.
    static MyCityMainLayer* create();
    // Run once by the next city that enters: kind 0 opens building value's popup, kind 1 with
    // value 0 the gear forge; -1 none.
    static void setEnterAction(int32_t kind, int32_t value);

    bool init() override;
    void onEnterTransitionDidFinish() override;
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    void onPopupShown() override;
    void onAllPopupsClosed() override;

    // Both null until the city has entered.
    MyCityBackgroundLayer* getBackgroundLayer() const { return m_background; }
    CCNode* getForegroundLayer() const { return m_foreground; }

private:
    // The pending enter action, consumed; false when none was pending.
    bool runEnterAction();
    // One first-time prompt, or else the daily reward.
    void offerPromptOrDailyReward();

    MyCityBackgroundLayer* m_background = nullptr;
    CCNode* m_foreground = nullptr;
};
