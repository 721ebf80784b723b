#pragma once

#include <cstdint>
#include <vector>

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "scene/extensions/CCControl.h"

class GearCraftData;
class MILabelTTF;
class MIMenuItemImage;
class MISlider;

// The special forge: gear essence put into a forging raises the chances of the better qualities.
// A slider picks the amount, and each quality shows its chance for it.
class GearForgeSpecialPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int32_t kGearEssence = 800012;
    static constexpr int32_t kEssenceShopGroup = 36;
    // A quality whose costs or weights the craft lacks: its row shows nothing.
    static constexpr double kNoChance = -1;

    ~GearForgeSpecialPopupLayer() override;
    // Autoreleased. The entry names a craft the data holds: the craft detail, which opens it, shows
    // no other.
    static GearForgeSpecialPopupLayer* create(GearCraftData* craft);

    // The percent chance of each quality 0 .. qualityMax - 1 with the essence invested: the first
    // quality the essence does not carry the gear past weighs by the essence still missing to pass
    // it, every later one by that same amount, the ones passed nothing. All 0 when nothing weighs.
    static std::vector<double> qualityChances(const std::vector<int32_t>& costs, const std::vector<int32_t>& weights,
                                              int qualityMax, int32_t invested);

    bool show(int argument) override;
    void updateByData() override;
    bool handleNetworkResult(MIProtocol* protocol) override;

    void onSliderChanged(CCObject* sender, CCControlEvent event);
    void onOkClicked(CCObject* sender = nullptr);
    void onPlusClicked(CCObject* sender = nullptr);

    MISlider* getSlider() const { return m_slider; }
    MILabelTTF* getEssenceLabel() const { return m_essenceLabel; }
    MIMenuItemImage* getPlusButton() const { return m_plus; }
    const std::vector<Retained<MILabelTTF>>& getQualityLabels() const { return m_qualityLabels; }
    // The essence the slider stands at.
    int32_t invested() const;

private:
    explicit GearForgeSpecialPopupLayer(GearCraftData* craft);
    void refreshLabels();

    Retained<GearCraftData> m_craft;
    Retained<MILabelTTF> m_essenceLabel;
    Retained<MIMenuItemImage> m_plus;
    Retained<MISlider> m_slider;
    std::vector<Retained<MILabelTTF>> m_qualityLabels;
    float m_sliderLeft = 0;
};
