#pragma once

#include "framework/ui/MINode.h"
#include "screens/common/Retained.h"

class CampaignBackgroundContainer;
class MIScrollView;

// The campaign map's sideways scrolling view over its landscape. The level progress a campaign's
// touch asked for opens that campaign's detail.
class CampaignBackgroundLayer : public MINode
{
public:
    // As large as the parent, centred on it, added to it.
    static CampaignBackgroundLayer* create(CCNode* parent);

    bool handleNetworkResult(MIProtocol* protocol) override;
    void showCampaignSprites();
    void hideCampaignSprites();

    CampaignBackgroundContainer* getContainer() const { return m_container; }
    MIScrollView* getScrollView() const { return m_scroll; }
    // Where the map opens: the current campaign's x at the view's left edge, or the landscape's
    // end when the campaign is near one.
    static float openingOffset(float campaignX, float viewWidth, float containerWidth);

private:
    CampaignBackgroundLayer() = default;
    void build();

    Retained<CampaignBackgroundContainer> m_container;
    Retained<MIScrollView> m_scroll;
};
