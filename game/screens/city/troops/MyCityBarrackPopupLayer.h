#pragma once

#include "screens/city/buildings/MyCityPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class MIRadioGroup;
class MISprite;
class MyCityBarrackMilitiaLayer;
class MyCityBarrackTroopLayer;

// The barrack: its order bar and two pages, the militia (with the officers' assignment) and the
// troop kinds, which lead to their training or, while locked, to the academy.
class MyCityBarrackPopupLayer : public MyCityPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kBarrackPopup;

    ~MyCityBarrackPopupLayer() override;
    static MyCityBarrackPopupLayer* create();

    bool show(int argument) override;
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    const char* getHelpFileName() override { return "barrack.hlp"; }

    void onMilitiaTab(CCObject* sender);
    void onTroopTab(CCObject* sender);

    MyCityBarrackMilitiaLayer* getMilitiaPage() const { return m_militiaPage; }
    MyCityBarrackTroopLayer* getTroopPage() const { return m_troopPage; }

    // The academy in place of the popup once it is built; otherwise "build_academy_first".
    static void openAcademyFrom(MIPopupLayer* popup);

private:
    MyCityBarrackPopupLayer();

    Retained<MIRadioGroup> m_tabs;
    Retained<MIRadioGroup> m_pages;
    Retained<MISprite> m_militiaBackground;
    Retained<MISprite> m_troopBackground;
    Retained<MyCityBarrackMilitiaLayer> m_militiaPage;
    Retained<MyCityBarrackTroopLayer> m_troopPage;
};
