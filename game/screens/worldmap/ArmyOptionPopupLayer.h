#pragma once

#include <cstdint>

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/worldmap/MarchRequestGate.h"

class ButtonLabelTTF;
class MILabelTTF;
class TroopArmy;

// What the player can do with one of his armies: speed its march up or, at a lair, fight the next
// level; call it back; look at it on the map; see its troops.
class ArmyOptionPopupLayer : public BrennmarPopupLayer
{
public:
    ~ArmyOptionPopupLayer() override;
    // Retains the army; cityFlag 1 when the list was opened from the city. Autoreleased.
    static ArmyOptionPopupLayer* create(TroopArmy* army, int32_t cityFlag);

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    void updateBySecond() override;

    TroopArmy* getArmy() const { return m_army; }
    ButtonLabelTTF* getAccelerateButton() const { return m_accelerate; }
    ButtonLabelTTF* getChallengeButton() const { return m_challenge; }
    MILabelTTF* getLocationLabel() const { return m_locationLabel; }
    MILabelTTF* getAmountLabel() const { return m_amountLabel; }

    // Whether the army waits at a lair where it may fight (challenge) rather than move (accelerate).
    static bool staysAtLair(TroopArmy* army);

    void onAccelerateClicked(CCObject* sender = nullptr);
    void onChallengeClicked(CCObject* sender = nullptr);
    void onWithdrawClicked(CCObject* sender = nullptr);
    void onGoToClicked(CCObject* sender = nullptr);
    void onDetailClicked(CCObject* sender = nullptr);

private:
    ArmyOptionPopupLayer(TroopArmy* army, int32_t cityFlag);
    void refresh();

    Retained<TroopArmy> m_army;
    int32_t m_cityFlag;
    Retained<MILabelTTF> m_locationLabel;
    Retained<MILabelTTF> m_amountLabel;
    Retained<ButtonLabelTTF> m_accelerate;
    Retained<ButtonLabelTTF> m_challenge;
    MarchRequestGate m_gate;
};
