#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"
#include "screens/common/Retained.h"

class MILabelTTF;
class MISprite;

// The HUD's banner of the main quest: its text, then a swinging arrow while it is open or a
// shining chest once its reward waits; a touch claims it. Hidden while there is no main quest.
class MainQuestSprite : public MINode
{
public:
    // Laid over the rectangle (of a size, so that sizing builds it), added to the parent and filled.
    // Autoreleased.
    static MainQuestSprite* create(const CCRect& relativeRect, int touchPriority, CCNode* parent);

    // A new size lays the banner out again.
    void setContentSize(const CCSize& size) override;
    void updateByData() override;

    MILabelTTF* getLabel() const { return m_label; }
    MISprite* getArrow() const { return m_arrow; }
    MISprite* getChest() const { return m_chest; }
    MISprite* getShine() const { return m_shine; }
    // The right edge of the quest icon, in points.
    float getIconRight() const { return m_iconRight; }

private:
    MainQuestSprite() = default;
    void build();
    void onTouched(CCObject* sender);
    void startArrow();

    Retained<MILabelTTF> m_label;
    Retained<MISprite> m_arrow;
    Retained<MISprite> m_chest;
    Retained<MISprite> m_shine;
    float m_iconRight = 0;
    bool m_building = false;
};
