#include "framework/ui/MIEditBox.h"

#include "core/CCDirector.h"
#include "core/CCLog.h"
#include "core/CCTouchDispatcher.h"
#include "framework/MI.h"
#include "framework/MIUtils.h"
#include "scene/extensions/CCScale9Sprite.h"

MIEditBox* MIEditBox::create(const CCRect& relativeRect, int touchPriority, CCNode* parent, const char* background,
                             const CCRect& capInsets, int add)
{
    auto* box = new MIEditBox();
    box->m_touchPriority = touchPriority;
    if (add == 1) parent->addChild(box);
    const CCRect rect = relativeRectFromRect(relativeRect, parent);
    CCScale9Sprite* sprite = CCScale9Sprite::create(capInsets, background);
    if (!box->initWithSizeAndBackgroundSprite(rect.size, sprite)) {
        // The field stays, without a picture and without a platform text field.
        CCLog("MIEditBox: background %s cannot be loaded", background);
    }
    // The control's initialisation sets a priority of its own, and in a running parent it has
    // registered with it already.
    if (box->m_touchPriority != touchPriority) {
        box->m_touchPriority = touchPriority;
        if (box->isRunning() && box->isTouchEnabled()) {
            box->setTouchEnabled(false);
            box->setTouchEnabled(true);
        }
    }
    box->setFontName(MI::sharedMI()->getDefaultFontName());
    box->setPosition(rect.origin);
    box->autorelease();
    return box;
}

void MIEditBox::registerWithTouchDispatcher()
{
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, true);
}
