#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MICanLongTouch.h"
#include "scene/menus/CCMenuItemImage.h"

// The game's image button: its normal, selected and disabled images are stretched over the item,
// which fills a rectangle given in fractions of its parent's content size. The item is placed
// but not added: its menu is. It can report a long press to a handler of its own.
class MIMenuItemImage : public CCMenuItemImage, public MICanLongTouch
{
public:
    MIMenuItemImage() = default;

    // The images must already be in the texture cache (a missing one draws nothing). Autoreleased.
    static MIMenuItemImage* create(const char* normalImage, const char* selectedImage,
                                   const CCRect& relativeRect, CCNode* parent, CCObject* target,
                                   SEL_MenuHandler selector);
    // The frames must already be in the sprite-frame cache.
    static MIMenuItemImage* createWithSpriteFrames(const char* normalFrame, const char* selectedFrame,
                                                   const CCRect& relativeRect, CCNode* parent,
                                                   CCObject* target, SEL_MenuHandler selector);

    // Null names mean no image in that role. The item takes the normal image's size before it is
    // scaled into the rectangle.
    virtual bool initWithSpriteFrames(const char* normalFrame, const char* selectedFrame,
                                      const char* disabledFrame, const CCRect& relativeRect, CCNode* parent,
                                      CCObject* target, SEL_MenuHandler selector);
    virtual bool initWithImages(const char* normalImage, const char* selectedImage, const char* disabledImage,
                                const CCRect& relativeRect, CCNode* parent, CCObject* target,
                                SEL_MenuHandler selector);
    // The images keep their centre anchor.
    bool initWithNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled, CCObject* target,
                              SEL_MenuHandler selector) override;

    // The target is not retained.
    void setLongTouchHandler(CCObject* target, SEL_CallFuncO selector) override;
    CCObject* getLongTouchTarget() override { return m_longTouchTarget; }
    SEL_CallFuncO getLongTouchSelector() override { return m_longTouchSelector; }

private:
    CCObject* m_longTouchTarget = nullptr;
    SEL_CallFuncO m_longTouchSelector = nullptr;
};
