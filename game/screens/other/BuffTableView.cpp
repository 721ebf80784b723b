/*
 * Draws one row per boost and passes a touched boost on to BuffPopupLayer::offer. createCellItems
 * lays down the parts that suit any boost and tags the two labels; fillCell finds them by tag and
 * rewrites them for the boost now in the row. It asks the popup's runningBoost which of two looks
 * applies, so the row and the replace prompt agree on what is running.
 */
#include "screens/other/BuffTableView.h"

#include "core/CCString.h"
#include "data/Boost.h"
#include "data/Effect.h"
#include "data/EffectData.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/ScreenText.h"
#include "screens/common/TextOf.h"
#include "screens/other/BuffPopupLayer.h"
#include "screens/other/ListPopupPanel.h"

namespace {

constexpr const char* kBuffFrame = "frame_quality_0.png";

}  // namespace

BuffTableView* BuffTableView::create(const CCRect& relativeRect, int visibleRows, int touchPriority, CCNode* parent)
{
    return place(new BuffTableView(), relativeRect, static_cast<float>(visibleRows), touchPriority, parent, 1, 0);
}

void BuffTableView::createCellItems(CCTableViewCell* cell, CCArray*)
{
    const float f = imageWidthRatio(kBuffFrame, 0.9f, cell);
    const float p = imageWidthRatio("bg_text_1.png", 0.3f, cell);
    const float x = f + 0.035f;
    // The row is laid out from the icon's width f, taken at 0.9 of the row's height. With f = 0.2
    // the icon covers 0.025 to 0.225, the plate starts at x = 0.235, and the status text, 0.72
    // wide, covers 0.245 to 0.965.
    const float s = 0.95f - f - 0.03f;
    MIScale9Sprite::create("bg_table_item_0.png", CCRect(0.5f, 0.5f, 1, 1), CCRect(48, 0, 86, 89), cell, 1);
    MISprite::create("bg_text_1.png", CCRect(x + p / 2, 0.725f, p, 0.3f), cell, 1);
    MILabelTTF* name = MILabelTTF::create("", 0.2f, CCRect(x + p / 2 + 0.01f, 0.725f, p, 0.3f), cell, 1, 0, 1);
    name->setColor(ScreenText::kWhite);
    name->enableShadow();
    name->setTag(kNameTag);
    MILabelTTF::create("", 0.20125f, CCRect(x + s / 2 + 0.01f, 0.275f, s, 0.575f), cell, 1, 0, 1)->setTag(kStatusTag);
}

void BuffTableView::fillCell(CCTableViewCell* cell, CCObject* item)
{
    auto* boost = static_cast<Boost*>(item);
    // The icon is rebuilt on each fill, and removed before the image is checked, so a row reused
    // for a boost without an image does not keep the old one.
    cell->removeChildByTag(kIconTag, true);
    const float f = imageWidthRatio(kBuffFrame, 0.9f, cell);
    const char* image = textOf(boost->getImage());
    if (*image != '\0') MISprite::create(image, CCRect(f / 2 + 0.025f, 0.5f, f, 0.9f), cell, 1)->setTag(kIconTag);
    auto* name = static_cast<MILabelTTF*>(cell->getChildByTag(kNameTag));
    auto* status = static_cast<MILabelTTF*>(cell->getChildByTag(kStatusTag));
    const int32_t effect = boost->getEffectType();
    const char* effectName = Effect::getTypeName(effect);
    // The lookup goes by effect, not by boost, so all rows that share an effect show the same
    // running time.
    EffectData* running = BuffPopupLayer::runningBoost(effect);
    if (running != nullptr) {
        const char* value = Effect::formatValue(effect, running->getParam());
        // An effect without a value shows its name alone, with no trailing colon.
        ScreenText::setText(name, *value != '\0' ? safeFormat("%s:%s", effectName, value) : std::string(effectName));
        ScreenText::setText(status, safeFormat(getString("time_last"), ScreenText::clockText(running->getRemainingTime()).c_str()));
        status->setColor(kRunningColour);
    } else {
        ScreenText::setText(name, effectName);
        ScreenText::setText(status, textOf(boost->getDescription()));
        status->setColor(ScreenText::kBrown);
    }
}

void BuffTableView::onItemTouched(CCNode*, CCObject* item)
{
    BuffPopupLayer::offer(static_cast<Boost*>(item));
}
