#pragma once

#include <cstdint>

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class ButtonLabelTTF;
class MILabelTTF;
class MISprite;
class Wonder;

// The wonder: who holds it and whether a truce or the holder's control runs, with the rally on
// it, scouting it, the holder's tax and titles, its garrison and the armies marching on it.
class WonderPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kWonderPopup;
    // The march kind of an attack on the wonder.
    static constexpr int32_t kAttackWonderMarch = 8;

    ~WonderPopupLayer() override;
    // The state the opener queried. Autoreleased.
    static WonderPopupLayer* create(Wonder* wonder);

    bool show(int argument) override;
    void updateByData() override;
    void updateBySecond() override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    const char* getHelpFileName() override { return "wonder.hlp"; }

    Wonder* getWonder() const { return m_wonder; }
    MILabelTTF* getStateLabel() const { return m_stateLabel; }
    MILabelTTF* getKingLabel() const { return m_kingLabel; }
    MILabelTTF* getAllianceLabel() const { return m_allianceLabel; }
    MISprite* getTaxBadge() const { return m_taxBadge; }
    MISprite* getEnemyBadge() const { return m_enemyBadge; }
    // The action buttons by their text key ("attack_city" ... "enemy_army"); null for others.
    ButtonLabelTTF* getButton(const char* key) const;

    void onAttack(CCObject* sender);
    void onScout(CCObject* sender);
    void onTax(CCObject* sender);
    void onTitles(CCObject* sender);
    void onGarrison(CCObject* sender);
    void onEnemies(CCObject* sender);

private:
    explicit WonderPopupLayer(Wonder* wonder);

    Retained<Wonder> m_wonder;
    Retained<MILabelTTF> m_stateLabel;
    Retained<MILabelTTF> m_kingLabel;
    Retained<MILabelTTF> m_allianceLabel;
    Retained<MISprite> m_taxBadge;
    Retained<MISprite> m_enemyBadge;
    Retained<ButtonLabelTTF> m_buttons[6];
};
