#pragma once

#include <vector>

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"
#include "screens/common/Retained.h"

class GearData;
class MILabelAtlas;
class MILabelTTF;
class MIScale9Sprite;
class MISprite;

// One piece of gear in a list cell: image and quality frame, level, name, the worn tag, the
// rune and one icon per gem socket. Hidden without gear.
class GearSprite : public MINode
{
public:
    ~GearSprite() override;
    // Added to the parent. Autoreleased.
    static GearSprite* create(GearData* gear, const CCRect& relativeRect, int touchPriority, CCNode* parent);

    bool init() override;
    void updateByData() override;

    GearData* getGearData() const { return m_gear; }
    void setGearData(GearData* gear);
    MISprite* getRuneIcon() const { return m_runeIcon; }
    MILabelTTF* getNameLabel() const { return m_nameLabel; }
    MISprite* getEquippedTag() const { return m_equippedTag; }
    const std::vector<Retained<MISprite>>& getGemIcons() const { return m_gemIcons; }

    // The rectangle of the gem icon of the socket: three icons I wide end at 0.98 of the cell.
    static CCRect gemIconRect(int slot, float iconWidth);

private:
    GearSprite() = default;
    void clear();

    Retained<GearData> m_gear;
    Retained<MISprite> m_image;
    Retained<MISprite> m_frame;
    Retained<MISprite> m_levelTag;
    Retained<MILabelAtlas> m_levelLabel;
    Retained<MIScale9Sprite> m_nameBackground;
    Retained<MILabelTTF> m_nameLabel;
    Retained<MISprite> m_equippedTag;
    Retained<MISprite> m_runeIcon;
    std::vector<Retained<MISprite>> m_gemIcons;
};
