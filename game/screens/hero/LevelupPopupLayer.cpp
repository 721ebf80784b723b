/*
 * Draws a small panel with two before-and-after rows over a turning shine, and plays a sound once
 * it is built. The constructor takes the four numbers and registers the pictures and the sound, so
 * they are known before show runs. show then lays everything out around the panel width b, and
 * addRow places each row piece by piece from measured text. The numbers are fixed at creation, so
 * a later change of the hero does not alter an open popup.
 */
#include "screens/hero/LevelupPopupLayer.h"

#include "data/StringResCache.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "scene/actions/CCRepeatForever.h"
#include "scene/actions/CCRotateBy.h"

namespace {

constexpr float kFont = 0.0375f;
constexpr float kRowHeight = 0.075f;
// Three quarters of the row height, so the arrow stays inside its row.
constexpr float kArrowHeight = 0.05625f;
const ccColor3B kInfoColour{242, 192, 112};

}  // namespace

LevelupPopupLayer::LevelupPopupLayer(int32_t oldLevel, int32_t level, int32_t oldPoints, int32_t points)
    : m_oldLevel(oldLevel), m_level(level), m_oldPoints(oldPoints), m_points(points)
{
    setTag(kTag);
    setAnimationStyle(kNoAnimation);
    addImageResource("tag_level_up.png", false);
    addImageResource("shine_gold.png", false);
    addEffectResource("level_up.mp3", false);
}

LevelupPopupLayer* LevelupPopupLayer::create(int32_t oldLevel, int32_t level, int32_t oldPoints, int32_t points)
{
    auto* popup = new LevelupPopupLayer(oldLevel, level, oldPoints, points);
    popup->autorelease();
    return popup;
}

bool LevelupPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float b = 0.5f * getAspectScale();

    MIScale9Sprite::create("bg_popup_2.png", CCRect(0.5f, 0.5f, b, 0.3f), CCRect(6, 6, 16, 19), this, 1);
    addCloseButton(b, 0.3f);

    MISprite* shine =
        MISprite::create("shine_gold.png", CCRect(0.5f, 0.65f, imageWidthRatio("shine_gold.png", 0.75f, this), 0.75f),
                         this, 0);
    addChild(shine, 1);
    // Each repeat is a full turn and ends at the angle it began with, so the loop shows no jump.
    // At ten seconds a turn that is 36 degrees a second.
    shine->runAction(CCRepeatForever::create(CCRotateBy::create(kShineTurnSeconds, 360)));
    addChild(MISprite::create("tag_level_up.png",
                              CCRect(0.5f, 0.65f, imageWidthRatio("tag_level_up.png", 0.3f, this), 0.3f), this, 0),
             1);
    MISprite::create("bg_text_11.png", CCRect(0.5f, 0.4925f, 0.8f * b, kRowHeight), this, 1);

    // The two rows are exactly one kRowHeight apart (0.4925 - 0.4175 = 0.075), so they touch
    // without overlapping. The text strip lies behind the first one only.
    addRow(getString("hero_level"), m_oldLevel, m_level, 0.4925f, b);
    addRow(getString("skill_point"), m_oldPoints, m_points, 0.4175f, b);
    // An invisible button as large as the whole layer closes the popup wherever it is tapped. The
    // nullptr in the menu call ends its variable argument list.
    MIMenuItemImage* everywhere = MIMenuItemImage::create("bg_empty.png", "bg_empty.png", CCRect(0.5f, 0.5f, 1, 1),
                                                          this, this, menu_selector(BrennmarPopupLayer::onCloseButton));
    if (everywhere != nullptr) addMenuWithItems(this, getTouchPriority(), everywhere, nullptr);

    MI::sharedMI()->playEffect("level_up.mp3", false);
    return true;
}

// x is a running left edge, while the rectangles want centres, hence the added halves. With b =
// 0.5 it starts at 0.35; a text 0.1 wide is centred at 0.4, an arrow 0.03 wide at 0.465, and the
// new value's box begins at 0.48.
void LevelupPopupLayer::addRow(const char* label, int32_t before, int32_t after, float y, float b)
{
    const std::string text = safeFormat("%s:%d", label, before);
    float x = 0.5f - 0.3f * b;
    const float textWidth = textWidthRatio(text.c_str(), kFont, kRowHeight, this);
    MILabelTTF* name = MILabelTTF::create(text.c_str(), kFont, CCRect(x + textWidth / 2, y, textWidth, kRowHeight),
                                          this, 1, 1, 1);
    name->setColor(kInfoColour);
    x += textWidth;
    const float arrowWidth = imageWidthRatio("tag_arrow_left.png", kArrowHeight, this);
    MISprite::create("tag_arrow_left.png", CCRect(x + arrowWidth / 2, y, arrowWidth, kArrowHeight), this, 1);
    x += arrowWidth;
    MILabelTTF* value = MILabelTTF::create(safeFormat("%d", after).c_str(), kFont,
                                           CCRect(x + 0.3f * b, y, 0.6f * b, kRowHeight), this, 1, 0, 1);
    value->setColor(kInfoColour);
}
