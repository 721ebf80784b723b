/*
 * Builds a menu item from up to three images, given as files or as sprite frame names, and places
 * it by fractions of its parent. Both initialisers keep the same order: size the item from the
 * normal image, create the images against that size, place the item, then hand the images to the
 * engine and correct their anchors.
 */
#include "framework/ui/MIMenuItemImage.h"

#include "framework/MIUtils.h"
#include "framework/ui/MISprite.h"

namespace {

// The whole item: centred, its full size.
const CCRect kFill(0.5f, 0.5f, 1, 1);

}  // namespace

MIMenuItemImage* MIMenuItemImage::create(const char* normalImage, const char* selectedImage,
                                         const CCRect& relativeRect, CCNode* parent, CCObject* target,
                                         SEL_MenuHandler selector)
{
    auto* item = new MIMenuItemImage();
    item->initWithImages(normalImage, selectedImage, nullptr, relativeRect, parent, target, selector);
    item->autorelease();
    return item;
}

MIMenuItemImage* MIMenuItemImage::createWithSpriteFrames(const char* normalFrame, const char* selectedFrame,
                                                         const CCRect& relativeRect, CCNode* parent,
                                                         CCObject* target, SEL_MenuHandler selector)
{
    auto* item = new MIMenuItemImage();
    item->initWithSpriteFrames(normalFrame, selectedFrame, nullptr, relativeRect, parent, target, selector);
    item->autorelease();
    return item;
}

bool MIMenuItemImage::initWithImages(const char* normalImage, const char* selectedImage,
                                     const char* disabledImage, const CCRect& relativeRect, CCNode* parent,
                                     CCObject* target, SEL_MenuHandler selector)
{
    MISprite* normal = nullptr;
    if (normalImage != nullptr) {
        // The size has to be set before any image is made, because kFill is measured against the
        // item. With an item of 100 by 40, each image is centred at (50, 20) and fills 100 by 40.
        // Without a normal image this step is skipped, and the others are measured against the
        // size the item already has.
        setContentSizeFromImage(this, normalImage);
        normal = MISprite::create(normalImage, kFill, this, 0);
    }
    MISprite* selected = selectedImage != nullptr ? MISprite::create(selectedImage, kFill, this, 0) : nullptr;
    MISprite* disabled = disabledImage != nullptr ? MISprite::create(disabledImage, kFill, this, 0) : nullptr;
    placeInRelativeRect(relativeRect.origin.x, relativeRect.origin.y, relativeRect.size.width,
                        relativeRect.size.height, this, parent);
    return initWithNormalSprite(normal, selected, disabled, target, selector);
}

bool MIMenuItemImage::initWithSpriteFrames(const char* normalFrame, const char* selectedFrame,
                                           const char* disabledFrame, const CCRect& relativeRect,
                                           CCNode* parent, CCObject* target, SEL_MenuHandler selector)
{
    MISprite* normal = nullptr;
    if (normalFrame != nullptr) {
        // Same order as for files, but frames are found by name, so the sheet that holds them has
        // to be loaded beforehand.
        setContentSizeFromFrame(this, normalFrame);
        normal = MISprite::createWithSpriteFrameName(normalFrame, kFill, this, 0);
    }
    MISprite* selected = selectedFrame != nullptr
                             ? MISprite::createWithSpriteFrameName(selectedFrame, kFill, this, 0)
                             : nullptr;
    MISprite* disabled = disabledFrame != nullptr
                             ? MISprite::createWithSpriteFrameName(disabledFrame, kFill, this, 0)
                             : nullptr;
    placeInRelativeRect(relativeRect.origin.x, relativeRect.origin.y, relativeRect.size.width,
                        relativeRect.size.height, this, parent);
    return initWithNormalSprite(normal, selected, disabled, target, selector);
}

bool MIMenuItemImage::initWithNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled,
                                           CCObject* target, SEL_MenuHandler selector)
{
    if (!CCMenuItemSprite::initWithNormalSprite(normal, selected, disabled, target, selector)) return false;
    // The engine pins images by their corner; ours were placed by their centre.
    for (CCNode* image : {normal, selected, disabled}) {
        // This must follow the engine's initialisation, which would overwrite it. An image of 100
        // by 40 placed at (50, 20) covers 0 to 100 and 0 to 40 with a centre anchor; pinned by its
        // corner it would start at (50, 20) and sit half its size off. Images that were not given
        // are null and skipped.
        if (image != nullptr) image->setAnchorPoint(CCPoint(0.5f, 0.5f));
    }
    return true;
}

void MIMenuItemImage::setLongTouchHandler(CCObject* target, SEL_CallFuncO selector)
{
    // No reference to the target is taken here, so it must stay alive while the item can be
    // pressed, or be cleared by passing null. MIMenu calls a long action only when target and
    // selector are both set.
    m_longTouchTarget = target;
    m_longTouchSelector = selector;
}
