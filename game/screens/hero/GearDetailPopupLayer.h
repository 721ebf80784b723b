#pragma once

#include <vector>

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class ButtonLabelTTF;
class GearData;
class GemSprite;
class MILabelTTF;
class MISprite;

// One owned piece of gear: image, quality, level and effects, its rune and gem sockets, and what
// can be done with it: wear or take it off, break it into materials, change the rune, embed and
// take out gems.
class GearDetailPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kGearDetailPopup;
    static constexpr int32_t kEmbedRuneFeature = 15;
    static constexpr int32_t kRuneEssence = 800020;

    ~GearDetailPopupLayer() override;
    // Null without gear. Autoreleased.
    static GearDetailPopupLayer* create(GearData* gear);

    bool show(int argument) override;
    void updateByData() override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    const char* getHelpFileName() override { return "gear_detail.hlp"; }

    void onEquipClicked(CCObject* sender = nullptr);
    void onUnequipClicked(CCObject* sender = nullptr);
    void onBreakClicked(CCObject* sender = nullptr);
    void onChangeRuneClicked(CCObject* sender = nullptr);

    GearData* getGearData() const { return m_gear; }
    const std::vector<Retained<GemSprite>>& getGemSprites() const { return m_gems; }
    MILabelTTF* getNameLabel() const { return m_nameLabel; }
    MILabelTTF* getRuneLabel() const { return m_runeLabel; }
    MISprite* getRuneIcon() const { return m_runeIcon; }
    MISprite* getEquippedTag() const { return m_equippedTag; }
    ButtonLabelTTF* getEquipButton() const { return m_equipButton; }
    ButtonLabelTTF* getUnequipButton() const { return m_unequipButton; }

private:
    explicit GearDetailPopupLayer(GearData* gear);
    void sendUse(int32_t action);

    Retained<GearData> m_gear;
    std::vector<Retained<GemSprite>> m_gems;
    CCRect m_runeRect;
    Retained<MILabelTTF> m_nameLabel;
    Retained<MISprite> m_equippedTag;
    Retained<MISprite> m_runeIcon;
    Retained<MILabelTTF> m_runeLabel;
    Retained<ButtonLabelTTF> m_changeRuneButton;
    Retained<ButtonLabelTTF> m_equipButton;
    Retained<ButtonLabelTTF> m_unequipButton;
};
