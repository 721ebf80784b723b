#pragma once

#include "screens/city/MyCityPopupLayer.h"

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
    static constexpr int kTag = 4500000;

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

    CostSprite* m_food = nullptr;
    CostSprite* m_ore = nullptr;
    CostSprite* m_silver = nullptr;
    MILabelTTF* m_woundedLabel = nullptr;
    HospitalTableView* m_table = nullptr;
    ButtonLabelTTF* m_healButton = nullptr;
    ButtonLabelTTF* m_selectAllButton = nullptr;
    MILabelTTF* m_cooldownLabel = nullptr;
};
