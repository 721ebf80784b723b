#pragma once

#include "framework/ui/MINode.h"

// The campaign map's landscape: two pictures side by side and one campaign sprite per campaign.
class CampaignBackgroundContainer : public MINode
{
public:
    // Sized and placed by the relative rectangle, added to the parent.
    static CampaignBackgroundContainer* create(const CCRect& relativeRect, int touchPriority, CCNode* parent);

    void showCampaignSprites();
    void hideCampaignSprites();

private:
    CampaignBackgroundContainer() = default;
    void build();
    void setCampaignSpritesVisible(bool visible);
};
