#pragma once

#include <cstdint>

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"

class MIProgressTimerEx;
class Player;

// How full an ally's garrison is, with the way to send troops there.
class AllianceReinforcementPopupLayer : public BrennmarPopupLayer
{
public:
    ~AllianceReinforcementPopupLayer() override;
    // The ally is the target player the query named, never null.
    static AllianceReinforcementPopupLayer* create(int32_t amount, int32_t capacity, Player* ally);

    bool show(int argument) override;
    void onReinforce(CCObject* sender);
    void onBack(CCObject* sender);

    MIProgressTimerEx* getBar() const { return m_bar; }

private:
    AllianceReinforcementPopupLayer(int32_t amount, int32_t capacity, Player* ally);

    int32_t m_amount;
    int32_t m_capacity;
    Retained<Player> m_ally;
    Retained<MIProgressTimerEx> m_bar;
};
