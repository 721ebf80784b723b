#pragma once

#include <cstdint>

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/ScreenTags.h"

class CCArray;
class MILabelTTF;
class MISlider;
class Player;
class Troop;
class TroopData;

// Trains troops of one kind (mode 0, from the barrack) or builds traps (mode 1, from the
// defence centre): an amount slider bounded by what the resources allow, the total cost, the
// kind's statistics, and train and dismiss buttons.
// Screen seam "TroopTrainPopupLayer": value the mode, object the Troop.
class TroopTrainPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kTroopTrainPopup;
    static constexpr int kDismissPromptTag = ScreenTag::kTroopDismissPrompt;
    static constexpr int kLockedPromptTag = ScreenTag::kTroopLockedPrompt;
    static constexpr int kUpkeepPromptTag = ScreenTag::kTroopUpkeepPrompt;

    ~TroopTrainPopupLayer() override;
    // Null for a null troop.
    static TroopTrainPopupLayer* create(int mode, Troop* troop);

    bool show(int argument) override;
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    void updateByData() override;
    const char* getHelpFileName() override { return "troop_train.hlp"; }

    void onSliderChanged(CCObject* sender, unsigned int event);
    void onTrainClicked(CCObject* sender);
    void onDismissClicked(CCObject* sender);

    // How many units the player's resources and items pay for, at least 1; costs of amount 0
    // or below set no bound. In mode 1 further bounded by the free trap room (which may be 0 or
    // less).
    static int64_t affordableAmount(Troop* troop, Player* player, int mode);
    // Trap capacity (with item boost) less the traps owned.
    static int64_t trapRoom(Player* player);

    int getMode() const { return m_mode; }
    Troop* getTroop() const { return m_troop; }
    MISlider* getSlider() const { return m_slider; }
    MILabelTTF* getAmountLabel() const { return m_amountLabel; }
    MILabelTTF* getBuildTimeLabel() const { return m_buildTimeLabel; }
    CCArray* getCostWidgets() const { return m_costWidgets; }

private:
    TroopTrainPopupLayer();
    // The slider's whole amount.
    int32_t chosenAmount() const;
    void sendTraining(int32_t troopId, int32_t amount);
    void dropKeptTraining();

    int m_mode = 0;
    Troop* m_troop = nullptr;
    CCArray* m_costWidgets;
    MISlider* m_slider = nullptr;
    MILabelTTF* m_amountLabel = nullptr;
    MILabelTTF* m_buildTimeLabel = nullptr;
    MILabelTTF* m_statLabels[7] = {};
    // The training held back by the upkeep prompt.
    TroopData* m_keptTraining = nullptr;
};
