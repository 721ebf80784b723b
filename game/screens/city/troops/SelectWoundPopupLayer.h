#pragma once

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"

class CCArray;
class CostSprite;
class HospitalParam;
class MILabelTTF;
class MISlider;

// Chooses how many wounded of one kind the hospital heals; the cost shown is that of the whole
// list with this kind at the slider's amount. OK writes the amount back into the entry.
class SelectWoundPopupLayer : public BrennmarPopupLayer
{
public:
    ~SelectWoundPopupLayer() override;
    // Null without an entry.
    static SelectWoundPopupLayer* create(CCArray* entries, HospitalParam* entry);

    bool show(int argument) override;

    void onSliderChanged(CCObject* sender, unsigned int event);
    void onMaxClicked(CCObject* sender);
    void onOkClicked(CCObject* sender);

    MISlider* getSlider() const { return m_slider; }
    MILabelTTF* getAmountLabel() const { return m_amountLabel; }
    CostSprite* getFoodCost() const { return m_food; }
    CostSprite* getOreCost() const { return m_ore; }
    CostSprite* getSilverCost() const { return m_silver; }

private:
    SelectWoundPopupLayer();
    int32_t woundedCount() const;

    Retained<CostSprite> m_food;
    Retained<CostSprite> m_ore;
    Retained<CostSprite> m_silver;
    Retained<MISlider> m_slider;
    Retained<MILabelTTF> m_amountLabel;
    Retained<CCArray> m_entries;
    Retained<HospitalParam> m_entry;
};
