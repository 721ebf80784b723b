#pragma once

#include "screens/city/buildings/MyCityPopupLayer.h"
#include "screens/city/hud/PendingOrderBar.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class DefenceCenterTrapTableView;
class MILabelTTF;
class PendingOrder;

// The defence centre: its order bar, the traps owned against the capacity, the trap kinds (which
// lead to their building, or to the academy while locked) and a second bar for the trap order
// that runs.
class MyCityDefenceCenterPopupLayer : public MyCityPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kDefenceCentrePopup;
    static constexpr int kTrapCancelPromptTag = ScreenTag::kTrapCancelPrompt;
    static constexpr int kLockedPromptTag = ScreenTag::kTrapLockedPrompt;

    ~MyCityDefenceCenterPopupLayer() override;
    static MyCityDefenceCenterPopupLayer* create();

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    bool handleNotify(MIProtocol* push) override;
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    void updateBySecond() override;
    void updateByData() override;
    const char* getHelpFileName() override { return "defence_center.hlp"; }

    void onTrapAccelerateClicked(CCObject* sender);
    void onTrapCancelClicked(CCObject* sender);

    PendingOrder* getTrapOrder() const { return m_trapOrder; }
    MILabelTTF* getTrapCountLabel() const { return m_trapCountLabel; }
    DefenceCenterTrapTableView* getTable() const { return m_table; }
    const PendingOrderBar& getTrapBar() const { return m_trapBar; }
    CCNode* getIdleLabel() const { return m_idleLabel; }

private:
    MyCityDefenceCenterPopupLayer();
    void holdTrapOrder(PendingOrder* order);
    bool isTrapOrder(PendingOrder* order) const;

    Retained<MILabelTTF> m_trapCountLabel;
    Retained<DefenceCenterTrapTableView> m_table;
    Retained<PendingOrder> m_trapOrder;
    PendingOrderBar m_trapBar;
    Retained<CCNode> m_idleLabel;
};
