#pragma once

#include "screens/common/Retained.h"
#include "screens/main/BrennmarMainLayer.h"

class Campaign;
class CampaignBackgroundLayer;

// The campaign map: the scrolling landscape with the campaigns the player has unlocked, and a
// close button back to the city. Entered with a campaign (back from its fight), it asks for that
// campaign's levels and opens its detail again.
class CampaignMainLayer : public BrennmarMainLayer
{
public:
    static constexpr int kTag = ScreenTag::kCampaignMap;

    ~CampaignMainLayer() override;
    // The campaign may be null. Autoreleased.
    static CampaignMainLayer* create(Campaign* campaign);

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onPopupShown() override;
    void onAllPopupsClosed() override;
    void onCloseClicked(CCObject* sender);

    CampaignBackgroundLayer* getBackgroundLayer() const { return m_background; }

private:
    explicit CampaignMainLayer(Campaign* campaign);

    bool m_built = false;
    Retained<CampaignBackgroundLayer> m_background;
    Retained<Campaign> m_campaign;
};
