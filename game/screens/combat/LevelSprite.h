#pragma once

#include "framework/ui/MINode.h"
#include "screens/common/Retained.h"

class LevelData;
class MISprite;
class StarSprite;

// One level button of the campaign detail: its picture (lit when selected, grey when locked), its
// stars and its name below. A touch tells the popups of the current main layer which level it is.
class LevelSprite : public MINode
{
public:
    static constexpr int kButton = 1001;

    ~LevelSprite() override;
    // Sized and placed by the relative rectangle, added to the parent. Autoreleased.
    static LevelSprite* create(LevelData* levelData, const CCRect& relativeRect, int touchPriority, CCNode* parent);

    void updateByData() override;
    void onTouched(CCObject* sender);

    LevelData* getLevelData() const { return m_levelData; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    // The picture's name for the state.
    static const char* imageFor(bool selected, bool unlocked);
    MISprite* getPicture() const { return m_picture; }
    StarSprite* getStarRow() const { return m_stars; }

private:
    explicit LevelSprite(LevelData* levelData);
    bool init() override;

    Retained<LevelData> m_levelData;
    bool m_selected = false;
    Retained<MISprite> m_picture;
    Retained<StarSprite> m_stars;
};
