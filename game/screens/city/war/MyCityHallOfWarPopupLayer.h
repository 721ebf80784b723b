#pragma once

#include "screens/city/buildings/MyCityPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class MIRadioGroup;
class MISprite;
class MyCityHallOfWarDetailLayer;
class MyCityHallOfWarReinforcementLayer;

// The hall of war: its order bar and two pages, the rally sizes and the allied troops stationed
// in the city (asked of the server each time that tab is chosen).
class MyCityHallOfWarPopupLayer : public MyCityPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kHallOfWarPopup;

    ~MyCityHallOfWarPopupLayer() override;
    static MyCityHallOfWarPopupLayer* create();

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    const char* getHelpFileName() override { return "hall_of_war.hlp"; }

    void onMainPageTab(CCObject* sender);
    void onCityCampTab(CCObject* sender);

    MyCityHallOfWarDetailLayer* getMainPage() const { return m_mainPage; }
    MyCityHallOfWarReinforcementLayer* getCampPage() const { return m_campPage; }
    MISprite* getMainBackground() const { return m_mainBackground; }
    MISprite* getCampBackground() const { return m_campBackground; }

private:
    MyCityHallOfWarPopupLayer();

    Retained<MIRadioGroup> m_tabs;
    Retained<MIRadioGroup> m_pages;
    Retained<MISprite> m_mainBackground;
    Retained<MISprite> m_campBackground;
    Retained<MyCityHallOfWarDetailLayer> m_mainPage;
    Retained<MyCityHallOfWarReinforcementLayer> m_campPage;
};
