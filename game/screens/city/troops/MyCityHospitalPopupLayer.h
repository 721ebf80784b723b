#pragma once

#include "screens/city/buildings/MyCityPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class ButtonLabelTTF;
class CCArray;
class CostSprite;
class HospitalTableView;
class MILabelTTF;

// The hospital: its order bar, the troop kinds with wounded and the amounts chosen for healing,
// what healing them costs, and the heal and select-all buttons, replaced by the time left while
// the healing cools down.
class MyCityHospitalPopupLayer : public MyCityPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kHospitalPopup;

    ~MyCityHospitalPopupLayer() override;
    static MyCityHospitalPopupLayer* create();

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    void updateByData() override;
    void updateBySecond() override;
    void showLayerFeatureTip() override;
    const char* getHelpFileName() override { return "hospital.hlp"; }

    // A new list of the kinds with wounded, every amount 0.
    void reloadWoundedList();
    void onHealClicked(CCObject* sender);
    void onSelectAllClicked(CCObject* sender);

    HospitalTableView* getTable() const { return m_table; }
    CostSprite* getFoodCost() const { return m_food; }
    CostSprite* getOreCost() const { return m_ore; }
    CostSprite* getSilverCost() const { return m_silver; }
    MILabelTTF* getWoundedLabel() const { return m_woundedLabel; }
    MILabelTTF* getCooldownLabel() const { return m_cooldownLabel; }
    ButtonLabelTTF* getHealButton() const { return m_healButton; }
    ButtonLabelTTF* getSelectAllButton() const { return m_selectAllButton; }

private:
    MyCityHospitalPopupLayer();
    void showCooldown();
    CCArray* entries();

    Retained<CostSprite> m_food;
    Retained<CostSprite> m_ore;
    Retained<CostSprite> m_silver;
    Retained<MILabelTTF> m_woundedLabel;
    Retained<HospitalTableView> m_table;
    Retained<ButtonLabelTTF> m_healButton;
    Retained<ButtonLabelTTF> m_selectAllButton;
    Retained<MILabelTTF> m_cooldownLabel;
};
