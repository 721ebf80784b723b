/*
 * Builds one table entry of the casino popup and wires its button to the caller's handler.
 * create() sizes the node, adds it to the parent and only then runs init(), because init() reads
 * the touch priority from the parent and measures its images against the node itself. A press
 * reaches the target with the button as sender, and the button's tag tells the target which table
 * was meant.
 */
#include "screens/casino/MyCityCasinoSelectMultiItem.h"

#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "scene/CCLayer.h"
#include "screens/casino/CasinoStakes.h"

MyCityCasinoSelectMultiItem* MyCityCasinoSelectMultiItem::create(int32_t tableIndex,
                                                                 const CCRect& relativeRect, CCNode* parent,
                                                                 CCObject* target, SEL_MenuHandler selector)
{
    auto* item = new MyCityCasinoSelectMultiItem();
    coverRelativeRect(item, relativeRect, parent);
    parent->addChild(item);
    item->init(tableIndex, target, selector);
    item->autorelease();
    return item;
}

bool MyCityCasinoSelectMultiItem::init(int32_t tableIndex, CCObject* target, SEL_MenuHandler selector)
{
    if (!CCNode::init()) return false;
    // The parent has to be a CCLayer and has to be set by now; the cast is unchecked.
    const int priority = static_cast<CCLayer*>(getParent())->getTouchPriority();
    const float w = imageWidthRatio("bg_casino_normal.png", 0.5f, this);
    const float x = imageWidthRatio("bg_tex_0.png", 0.1f, this);
    const char* chip = CasinoStakes::itemImage(CasinoStakes::kChipItem);
    const float k = imageWidthRatio(chip, 0.224f, this);

    MIMenuItemImage* button = MIMenuItemImage::create("bg_empty.png", "bg_empty.png",
                                                      CCRect(0.5f, 0.5f, 1, 1), this, target, selector);
    button->setTag(tableIndex);
    addMenuWithItems(this, priority, button, nullptr);
    MIScale9Sprite::create("bg_table_item_0.png", CCRect(0.5f, 0.5f, 1, 1), CCRect(31, 52, 98, 20), this, 1);
    // The side texture touches the picture's edge: with w 0.4 and x 0.1 its centre is 0.5 - 0.2 -
    // 0.05 = 0.25, so it spans 0.2 to 0.3 and the picture starts at 0.3.
    MISprite::create("bg_tex_0.png", CCRect(0.5f - w / 2 - x / 2, 0.595f, x, 0.1f), this, 1);
    MISprite* mirrored =
        MISprite::create("bg_tex_0.png", CCRect(0.5f + w / 2 + x / 2, 0.595f, x, 0.1f), this, 1);
    mirrored->setFlipX(true);
    const CCRect picture(0.5f, 0.595f, w, 0.5f);
    // Index 0 is the normal table; any other index gets the advanced picture.
    MISprite::create(tableIndex == 0 ? "bg_casino_normal.png" : "bg_casino_advanced.png", picture, this, 1);
    MISprite::create("frame_quality_0.png", picture, this, 1);

    const CCRect stakeRect(0.5f, 0.235f, 0.7f, 0.16f);
    MIScale9Sprite::create("bg_text_0.png", stakeRect, CCRect(11, 11, 29, 29), this, 1);
    // A table past the end of the data's list shows no stake.
    if (const std::optional<int64_t> stake = CasinoStakes::stakeOfTable(tableIndex)) {
        MILabelTTF::createWithNumber(*stake, 0.096f, stakeRect, this, 3, 1, 1, 1);
    } else {
        MILabelTTF::create("", 0.096f, stakeRect, this, 1, 1, 1);
    }
    MISprite::create(chip, CCRect(0.15f, 0.235f, k, 0.224f), this, 1);
    return true;
}
