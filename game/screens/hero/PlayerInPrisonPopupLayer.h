#pragma once

#include <cstdint>

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class CCObject;
class MILabelTTF;
class Player;

// The player's hero held by another player: the time until it escapes, who holds it, what the
// captivity costs, and the ways out: find the captor's city, or pay the ransom.
class PlayerInPrisonPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kCaptiveHeroPopup;

    ~PlayerInPrisonPopupLayer() override;
    // Autoreleased; the captor may be null (an unknown captor shows no name).
    static PlayerInPrisonPopupLayer* create(Player* captor);

    bool show(int argument) override;
    void updateBySecond() override;
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    bool handleNetworkResult(MIProtocol* protocol) override;

    void onLocateClicked(CCObject* sender = nullptr);
    void onRescueClicked(CCObject* sender = nullptr);

    // The ransom announced in the prompt: hero level squared over the rescue divisor (the server
    // decides the real price).
    static int32_t ransom();

    Player* getCaptor() const { return m_captor; }
    MILabelTTF* getEscapeLabel() const { return m_escapeLabel; }

private:
    PlayerInPrisonPopupLayer() = default;

    Retained<Player> m_captor;
    Retained<MILabelTTF> m_escapeLabel;
};
