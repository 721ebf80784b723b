#pragma once

#include <cstdint>

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class MILabelTTF;
class MISlider;
class Player;

// Puts idle workers to the work of one building (1 miners, 3 merchants, 4 farmers, 9 officers)
// with a slider, shows what every kind would then produce, and resets all assignments (free
// once the cool-down has passed, else for gold).
class MyCityWorkerPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kWorkerPopup;
    static constexpr int kResetPromptTag = ScreenTag::kWorkerResetPrompt;

    ~MyCityWorkerPopupLayer() override;
    static MyCityWorkerPopupLayer* create(int32_t buildingId);

    bool show(int argument) override;
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    void updateByData() override;
    void updateBySecond() override;
    void showLayerFeatureTip() override;
    const char* getHelpFileName() override { return "worker.hlp"; }
    virtual void onSliderValueChanged(CCObject* sender, unsigned int event);

    void onResetClicked(CCObject* sender);
    void onOkClicked(CCObject* sender);

    // The gold a paid reset costs with that much cool-down left: the cost per step times the
    // started steps of `factor` milliseconds. A factor of 0 counts as one step.
    static int64_t resetPrice(int64_t remainingMillis, int64_t costPerStep, int64_t factor);
    // How many more workers the kind can take: its room, at most the idle workers (may be 0 or
    // below).
    static int64_t assignableWorkers(Player* player, int32_t buildingId);

    int32_t getBuildingId() const { return m_buildingId; }
    MISlider* getSlider() const { return m_slider; }
    MILabelTTF* getAvailableLabel() const { return m_availableLabel; }
    MILabelTTF* getAddLabel() const { return m_addLabel; }
    MILabelTTF* getCooldownLabel() const { return m_cooldownLabel; }
    // Row 0 farmer, 1 miner, 2 merchant, 3 officer.
    MILabelTTF* getCountLabel(int row) const
    {
        return row >= 0 && row < 4 ? m_countLabels[row].get() : nullptr;
    }
    MILabelTTF* getProductionLabel(int row) const
    {
        return row >= 0 && row < 4 ? m_productionLabels[row].get() : nullptr;
    }

private:
    MyCityWorkerPopupLayer();
    int32_t sliderAmount() const;
    void limitSlider();
    void refreshRow(int row);
    void refreshChoice();
    void refreshCooldown();

    int32_t m_buildingId = 0;
    Retained<MILabelTTF> m_availableLabel;
    Retained<MILabelTTF> m_countLabels[4];
    Retained<MILabelTTF> m_productionLabels[4];
    Retained<MILabelTTF> m_cooldownLabel;
    Retained<MISlider> m_slider;
    Retained<MILabelTTF> m_addLabel;
};
