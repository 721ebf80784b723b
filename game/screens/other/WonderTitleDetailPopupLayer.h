#pragma once

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"

class ButtonLabelTTF;
class MILabelTTF;
class Player;
class WonderTitleData;

// One wonder title: what it does to its holder, who holds it, and the king's grant or take-back.
class WonderTitleDetailPopupLayer : public BrennmarPopupLayer
{
public:
    ~WonderTitleDetailPopupLayer() override;
    // A row's title, never null, and the player it would be granted to, or null. Autoreleased.
    static WonderTitleDetailPopupLayer* create(WonderTitleData* title, Player* targetPlayer);

    bool show(int argument) override;
    // The owner line, and the button that fits: take back a held title, grant an unheld one to the
    // target player, neither without a target.
    void updateByData() override;
    bool handleNetworkResult(MIProtocol* protocol) override;

    MILabelTTF* getOwnerLabel() const { return m_ownerLabel; }
    ButtonLabelTTF* getCancelButton() const { return m_cancelButton; }
    ButtonLabelTTF* getGrantButton() const { return m_grantButton; }
    int getEffectCount() const { return m_effectCount; }

    void onCancelTitle(CCObject* sender);
    // Reached only with a target player: without one the button stays hidden.
    void onGrantTitle(CCObject* sender);

private:
    WonderTitleDetailPopupLayer(WonderTitleData* title, Player* targetPlayer);

    Retained<WonderTitleData> m_title;
    Retained<Player> m_targetPlayer;
    Retained<MILabelTTF> m_ownerLabel;
    Retained<ButtonLabelTTF> m_cancelButton;
    Retained<ButtonLabelTTF> m_grantButton;
    int m_effectCount = 0;
};
