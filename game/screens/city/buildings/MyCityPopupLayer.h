#pragma once

#include <cstdint>
#include <string>

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class Building;
class ButtonLabelTTF;
class MILabelTTF;
class MIProgressTimerEx;
class PendingOrder;

// Base of the popups a building of the city opens: the title with the building's name and level,
// and the building's order bar. While nothing is being built it offers the upgrade; while a build
// order of this building runs, speed-up, free finish, asking the alliance, cancel, the progress
// and the time left. The subclass sets the building id in its constructor and, in its show after
// this one, builds the eight bar widgets (addOrderBar places them the usual way); the base only
// decides what they show.
class MyCityPopupLayer : public BrennmarPopupLayer
{
public:
    // The cancel confirmation; the city's share prompt uses the same tag, so an open building
    // popup answers it first.
    static constexpr int kCancelPromptTag = ScreenTag::kOrderCancelPrompt;

    MyCityPopupLayer();
    ~MyCityPopupLayer() override;

    // Takes the building's build order, when one runs.
    bool show(int argument) override;
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    bool handleNotify(MIProtocol* push) override;
    void updateByData() override;
    void updateBySecond() override;

    void onUpgradeClicked(CCObject* sender = nullptr);
    void onAccelerateClicked(CCObject* sender = nullptr);
    void onFreeClicked(CCObject* sender = nullptr);
    void onAskHelpClicked(CCObject* sender = nullptr);
    void onCancelClicked(CCObject* sender = nullptr);

    int32_t getBuildingId() const { return m_buildingId; }
    // The build order of this building the bar shows; null while idle.
    PendingOrder* getHeldOrder() const { return m_heldOrder; }
    CCNode* getUpgradeButton() const { return m_upgradeButton; }
    CCNode* getAccelerateButton() const { return m_accelerateButton; }
    CCNode* getFreeButton() const { return m_freeButton; }
    CCNode* getAskHelpButton() const { return m_askHelpButton; }
    CCNode* getCancelButton() const { return m_cancelButton; }
    MIProgressTimerEx* getProgressBackground() const { return m_progressBackground; }
    MIProgressTimerEx* getProgress() const { return m_progress; }
    MILabelTTF* getTimeLabel() const { return m_timeLabel; }

    // Whole percent of a timed task done (elapsed x 100 / duration, rounded down, 0 to 100); a
    // task without a positive duration counts as done.
    static int64_t wholePercent(int64_t elapsed, int64_t duration);
    // "hh:mm:ss" of milliseconds.
    static std::string clockText(int64_t millis);

protected:
    void setBuildingId(int32_t buildingId) { m_buildingId = buildingId; }
    // The eight widgets of the bar, retained; the buttons' actions are the caller's to wire.
    void setOrderBar(CCNode* upgrade, CCNode* accelerate, CCNode* free, CCNode* askHelp, CCNode* cancel,
                     MIProgressTimerEx* progressBackground, MIProgressTimerEx* progress, MILabelTTF* timeLabel);
    // The bar on one row at height y of a centred panel panelWidth wide: the four buttons
    // ("bg_button_7.png", buttonHeight high) at the inner left edge (innerShare of the panel),
    // the progress 0.45 of the panel wide right of them and the cancel button after it.
    void addOrderBar(float panelWidth, float innerShare, float y, float buttonHeight);

private:
    Building* building() const;
    void holdOrder(PendingOrder* order);
    void showOrderProgress();
    // The main layer's refresh, which reaches this popup too.
    static void refreshAll();

    int32_t m_buildingId = -1;
    Retained<PendingOrder> m_heldOrder;
    Retained<CCNode> m_upgradeButton;
    Retained<CCNode> m_accelerateButton;
    Retained<CCNode> m_freeButton;
    Retained<CCNode> m_askHelpButton;
    Retained<CCNode> m_cancelButton;
    Retained<MIProgressTimerEx> m_progressBackground;
    Retained<MIProgressTimerEx> m_progress;
    Retained<MILabelTTF> m_timeLabel;
};
