#pragma once

#include "core/math/CCGeometry.h"
#include "scene/menus/CCMenuItem.h"
#include "screens/common/HudLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class CircleNumSprite;
class MILabelTTF;
class MIMenuItemImage;
class MISprite;

// The city's heads-up display: the hero badge, the resource bar with the shop's "+", the energy
// box and main quest, the chat strip, the function buttons, the world-map button, and the side
// buttons (boosts, pending orders with their sliding list, events, alliance help, gem merchant,
// armies) with their counters. Pieces of other screen areas come through the screen seams by
// class name: "HeroSprite", "BrennmarChatSprite", "BrennmarFunButtonGroup" (value the touch
// priority), "MainQuestSprite" (value the touch priority) and "PendingOrderLayer"; each is
// placed here and missing ones leave their place empty.
class MyCityForegroundLayer : public HudLayer
{
public:
    static constexpr int kTag = ScreenTag::kCityHud;
    static constexpr int kPendingOrderListTag = ScreenTag::kPendingOrderList;
    // The pending-order list's notice that its last order has ended.
    static constexpr int kOrderListEndedTag = ScreenTag::kPendingOrderListEnded;

    ~MyCityForegroundLayer() override;

    // Covers the parent and is added to it. Autoreleased.
    static MyCityForegroundLayer* create(CCNode* parent);

    virtual bool init();
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    void updateByData() override;
    void updateBySecond() override;

    void onMapClicked(CCObject* sender = nullptr);
    void onEventsClicked(CCObject* sender = nullptr);
    void onGemMerchantClicked(CCObject* sender = nullptr);
    void onArmyClicked(CCObject* sender = nullptr);
    void onShopClicked(CCObject* sender = nullptr);

    MILabelTTF* getGoldLabel() const { return m_goldLabel; }
    MILabelTTF* getSilverLabel() const { return m_silverLabel; }
    MILabelTTF* getFoodLabel() const { return m_foodLabel; }
    MILabelTTF* getOreLabel() const { return m_oreLabel; }
    MILabelTTF* getMilitiaLabel() const { return m_militiaLabel; }
    MILabelTTF* getEnergyLabel() const { return m_energyLabel; }
    MIMenuItemImage* getMapButton() const { return m_mapButton; }
    MIMenuItemImage* getEventsButton() const { return m_eventsButton; }
    MIMenuItemImage* getGemMerchantButton() const { return m_gemMerchantButton; }
    MIMenuItemImage* getShopButton() const { return m_shopButton; }
    CCNode* getHeroBadge() const { return m_heroBadge; }
    CircleNumSprite* getEventsCounter() const { return m_eventsCounter; }
    MISprite* getEventsGlow() const { return m_eventsGlow; }
    MISprite* getGemMerchantDot() const { return m_gemMerchantDot; }

private:
    MyCityForegroundLayer();

    MILabelTTF* addResourceSlot(const char* icon, float x0, float y, float slotWidth, float iconWidth);

    Retained<CCNode> m_heroBadge;
    Retained<MILabelTTF> m_goldLabel;
    Retained<MILabelTTF> m_silverLabel;
    Retained<MILabelTTF> m_foodLabel;
    Retained<MILabelTTF> m_oreLabel;
    Retained<MILabelTTF> m_militiaLabel;
    Retained<MILabelTTF> m_energyLabel;
    Retained<MIMenuItemImage> m_eventsButton;
    Retained<CircleNumSprite> m_eventsCounter;
    Retained<MISprite> m_eventsGlow;
    Retained<MISprite> m_gemMerchantDot;
    // Not retained: children of this layer's menus.
    MIMenuItemImage* m_mapButton = nullptr;
    MIMenuItemImage* m_gemMerchantButton = nullptr;
    MIMenuItemImage* m_shopButton = nullptr;
};
