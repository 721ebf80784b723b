/*
 * Declares the academy popup and the state it keeps between calls. The tab group exists from
 * construction, while the scroll view, the container and the label come with show(), so
 * updateByData() needs a shown popup. Switching tabs changes m_shownTree; show(), server replies
 * and pushes change m_researchOrder.
 */
#pragma once

#include "screens/city/buildings/MyCityPopupLayer.h"
#include "screens/city/hud/PendingOrderBar.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class MIRadioGroup;
class MIScrollView;
class PendingOrder;
class ResearchContainer;

// The academy: its order bar, one of the three research trees (troop, trap, resource) chosen by
// tabs in a horizontally scrolling area, and a second bar for the research that runs.
class MyCityAcademyPopupLayer : public MyCityPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kAcademyPopup;
    static constexpr int kResearchCancelPromptTag = ScreenTag::kResearchCancelPrompt;

    // Defined in the .cpp, where the types forward-declared above are complete, as the Retained
    // members need them to release what they hold.
    ~MyCityAcademyPopupLayer() override;
    // Autoreleased: a caller that keeps the popup must retain it.
    static MyCityAcademyPopupLayer* create();

    bool show(int argument) override;
    void updateByData() override;
    void updateBySecond() override;
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    bool handleNotify(MIProtocol* push) override;
    const char* getHelpFileName() override { return "academy.hlp"; }

    void onResourceTab(CCObject* sender);
    void onTroopTab(CCObject* sender);
    void onTrapTab(CCObject* sender);
    void onResearchAccelerateClicked(CCObject* sender);
    void onResearchFreeClicked(CCObject* sender);
    void onResearchAskHelpClicked(CCObject* sender);
    void onResearchCancelClicked(CCObject* sender);

    // Null while no research runs.
    PendingOrder* getResearchOrder() const { return m_researchOrder; }
    ResearchContainer* getContainer() const { return m_container; }
    MIScrollView* getScrollView() const { return m_scrollView; }
    const PendingOrderBar& getResearchBar() const { return m_researchBar; }
    CCNode* getNoResearchLabel() const { return m_noResearchLabel; }
    // 0 troop, 1 trap, 2 resource.
    int getShownTree() const { return m_shownTree; }

private:
    MyCityAcademyPopupLayer();
    // A null sender leaves the tab selection as it is.
    void showTree(int tree, CCObject* sender);
    void holdResearchOrder(PendingOrder* order);

    Retained<MIRadioGroup> m_tabs;
    Retained<MIScrollView> m_scrollView;
    Retained<ResearchContainer> m_container;
    Retained<PendingOrder> m_researchOrder;
    PendingOrderBar m_researchBar;
    Retained<CCNode> m_noResearchLabel;
    // Stays -1 until show() has drawn the first tree.
    int m_shownTree = -1;
};
