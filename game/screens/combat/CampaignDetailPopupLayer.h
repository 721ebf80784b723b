#pragma once

#include <cstdint>

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class ButtonLabelTTF;
class CampaignData;
class CCArray;
class LevelData;
class LevelSprite;
class MILabelTTF;
class MIMenuItemImage;
class MISprite;

// One campaign's levels: a button per level with its stars, the campaign's star chest, and for the
// selected level its energy cost, the clears left today, what it may drop and the buttons to fight
// it or let the server run it. Energy and the auto-run item can be bought here, a level's clears
// reset, and the chests claimed.
class CampaignDetailPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kCampaignDetail;
    static constexpr int kLevelTouched = ScreenTag::kCampaignLevelTouched;
    static constexpr int32_t kAutoRunItem = 3800;
    static constexpr int32_t kResetItem = 3700;
    static constexpr int32_t kEnergy = 800006;
    static constexpr int32_t kEnergyShopGroup = 31;
    static constexpr int32_t kAutoRunShopGroup = 32;

    ~CampaignDetailPopupLayer() override;
    // The levels of the campaign. Autoreleased.
    static CampaignDetailPopupLayer* create(CampaignData* campaignData);

    bool show(int argument) override;
    void updateByData() override;
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    const char* getHelpFileName() override { return "campaign_detail.hlp"; }

    // Why the level cannot be fought or run now (the key of the toast), or null when it can.
    static const char* startRefusal(LevelData* level);
    static const char* autoRunRefusal(LevelData* level);
    // The chest's toast, or null when a chest can be claimed.
    static const char* chestRefusal(CampaignData* campaign);
    // The stars count reaches the next chest and one is left.
    static bool chestClaimable(CampaignData* campaign);

    void onChestClicked(CCObject* sender);
    void onStartClicked(CCObject* sender);
    void onAutoRunClicked(CCObject* sender);
    void onEnergyPlusClicked(CCObject* sender);
    void onItemPlusClicked(CCObject* sender);
    void onResetClicked(CCObject* sender);

    CampaignData* getCampaignData() const { return m_campaign; }
    LevelData* getSelectedLevel() const { return m_selected; }
    CCArray* getLevelSprites() const { return m_levels; }
    CCArray* getRewardSprites() const { return m_rewards; }
    MISprite* getMysteryFace() const { return m_mysteryFace; }
    MISprite* getShine() const { return m_shine; }
    MILabelTTF* getStarLabel() const { return m_starLabel; }
    MILabelTTF* getEnergyLabel() const { return m_energyLabel; }
    MILabelTTF* getCostLabel() const { return m_costLabel; }
    MILabelTTF* getChallengeLabel() const { return m_challengeLabel; }
    MILabelTTF* getItemLabel() const { return m_itemLabel; }
    MIMenuItemImage* getEnergyPlus() const { return m_energyPlus; }
    MIMenuItemImage* getResetPlus() const { return m_resetPlus; }
    MIMenuItemImage* getItemPlus() const { return m_itemPlus; }
    MIMenuItemImage* getChestButton() const { return m_chest; }
    ButtonLabelTTF* getStartButton() const { return m_start; }
    ButtonLabelTTF* getAutoRunButton() const { return m_autoRun; }

private:
    explicit CampaignDetailPopupLayer(CampaignData* campaignData);
    void buildLevels(float areaLeft, float areaWidth);
    void buildChest();
    void buildLowerBand(float areaLeft, float areaWidth);
    void refreshRewards();
    void refreshChest();
    void refreshLabels();
    void showLevelUpIfAny(MIProtocol* protocol, MIPopupLayer* over);

    Retained<CampaignData> m_campaign;
    // Owned by the campaign's progress.
    LevelData* m_selected = nullptr;
    Retained<CCArray> m_levels;
    Retained<CCArray> m_rewards;
    Retained<MISprite> m_shine;
    Retained<MIMenuItemImage> m_chest;
    Retained<MISprite> m_starIcon;
    Retained<MILabelTTF> m_starLabel;
    Retained<MISprite> m_energyIcon;
    Retained<MILabelTTF> m_energyLabel;
    Retained<MIMenuItemImage> m_energyPlus;
    Retained<MISprite> m_costIcon;
    Retained<MILabelTTF> m_costLabel;
    Retained<MILabelTTF> m_challengeLabel;
    Retained<MIMenuItemImage> m_resetPlus;
    Retained<MISprite> m_itemIcon;
    Retained<MILabelTTF> m_itemLabel;
    Retained<MIMenuItemImage> m_itemPlus;
    Retained<ButtonLabelTTF> m_autoRun;
    Retained<ButtonLabelTTF> m_start;
    Retained<MISprite> m_mysteryFace;
    Retained<MISprite> m_mysteryFrame;
};
