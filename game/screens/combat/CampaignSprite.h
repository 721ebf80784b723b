#pragma once

#include <cstdint>

#include "framework/ui/MINode.h"
#include "screens/common/Retained.h"

class Campaign;
class CampaignData;
class MILabelAtlas;
class MIMenuItemImage;
class MISprite;

// One campaign on the campaign map: its picture, its stars and, over the campaign reached last,
// a bobbing arrow. A locked campaign shows nothing and cannot be touched.
class CampaignSprite : public MINode
{
public:
    ~CampaignSprite() override;
    // Sized and placed by the relative rectangle, added to the parent.
    static CampaignSprite* create(Campaign* campaign, const CCRect& relativeRect, int touchPriority, CCNode* parent);

    void updateByData() override;
    void onTouched(CCObject* sender);

    Campaign* getCampaign() const { return m_campaign; }
    MISprite* getArrow() const { return m_arrow; }
    MISprite* getPicture() const { return m_picture; }
    MILabelAtlas* getStarLabel() const { return m_label; }
    MIMenuItemImage* getTouchItem() const { return m_touch; }
    // The height of the title strip, a fraction of the sprite; 0 when the picture's size is unknown.
    static float titleHeight(Campaign* campaign);

private:
    explicit CampaignSprite(Campaign* campaign);
    void build();

    Retained<Campaign> m_campaign;
    Retained<MISprite> m_arrow;
    Retained<MISprite> m_picture;
    Retained<MISprite> m_star;
    Retained<MILabelAtlas> m_label;
    Retained<MIMenuItemImage> m_touch;
};
