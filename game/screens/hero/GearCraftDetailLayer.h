#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class ButtonLabelTTF;
class CostSprite;
class GearCraftData;
class MILabelTTF;
class MIScrollView;
class MISprite;

// The forge's left panel: the chosen craft's icon, name, count held and description, where it is
// obtained, what one forging costs, and the plain and special forge buttons.
class GearCraftDetailLayer : public MINode
{
public:
    static constexpr int kTag = ScreenTag::kGearCraftDetail;
    static constexpr int32_t kSilver = 800002;

    ~GearCraftDetailLayer() override;
    // Added to the parent. Autoreleased. The entry (here and in setGearCraftData) names a craft the
    // data holds: the craft list opens no other.
    static GearCraftDetailLayer* create(GearCraftData* craft, const CCRect& relativeRect, int touchPriority,
                                        CCNode* parent);

    bool init() override;
    void updateByData() override;
    void onForgeClicked(CCObject* sender = nullptr);
    void onSpecialForgeClicked(CCObject* sender = nullptr);
    void onObtainClicked(CCObject* sender = nullptr);

    GearCraftData* getGearCraftData() const { return m_craft; }
    void setGearCraftData(GearCraftData* craft);
    MILabelTTF* getNameLabel() const { return m_nameLabel; }
    MILabelTTF* getCountLabel() const { return m_countLabel; }
    MILabelTTF* getCraftCountLabel() const { return m_craftCountLabel; }

private:
    GearCraftDetailLayer() = default;

    Retained<GearCraftData> m_craft;
    CCRect m_iconRect;
    Retained<MISprite> m_icon;
    Retained<MILabelTTF> m_nameLabel;
    Retained<MILabelTTF> m_countLabel;
    Retained<MIScrollView> m_scrollView;
    Retained<MILabelTTF> m_descriptionLabel;
    Retained<MILabelTTF> m_craftCountLabel;
    Retained<CostSprite> m_cost;
};
