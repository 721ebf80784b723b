#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"

class MILabelTTF;
class MISprite;
class Research;
class ResearchData;

// One research of a tree: its image under a mask with the level reached over the number of
// levels, or a full mask while it is locked (never studied and its first level out of reach).
// A clickable one opens the level-up popup, or the detail popup at its last level.
class ResearchSprite : public MINode
{
public:
    ~ResearchSprite() override;
    // Sized and placed by the rectangle of the parent and added to it; touches count only inside
    // the touch rect (world coordinates). Null for a null research (a tree node whose id the
    // research table lacks).
    static ResearchSprite* create(Research* research, bool clickable, const CCRect& touchRect,
                                  const CCRect& relativeRect, int touchPriority, CCNode* parent);

    bool init() override;
    void updateByData() override;
    virtual Research* getResearch() { return m_research; }
    void onClicked(CCObject* sender);

    // The player's record of the research; null when the player has none (shown as level 0).
    ResearchData* getResearchData() const;
    bool isLocked() const;
    bool isClickable() const { return m_clickable; }
    MISprite* getMask() const { return m_mask; }
    MISprite* getFullMask() const { return m_fullMask; }
    MILabelTTF* getLevelLabel() const { return m_levelLabel; }

private:
    ResearchSprite() = default;
    int32_t level() const;

    CCRect m_touchRect;
    Research* m_research = nullptr;
    bool m_clickable = false;
    MISprite* m_mask = nullptr;
    MISprite* m_fullMask = nullptr;
    MILabelTTF* m_levelLabel = nullptr;
};
