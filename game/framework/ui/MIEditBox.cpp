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
    if (parent == nullptr) {
        CCLog("MIEditBox: no parent to lay out in");
        return nullptr;
    }
    CCScale9Sprite* sprite = CCScale9Sprite::create(capInsets, background);
    if (sprite == nullptr) {
        CCLog("MIEditBox: background %s cannot be loaded", background != nullptr ? background : "(null)");
        return nullptr;
    }
    auto* box = new MIEditBox();
    const CCRect rect = relativeRectFromRect(relativeRect, parent);
    if (!box->initWithSizeAndBackgroundSprite(rect.size, sprite)) {
        box->release();
        return nullptr;
    }
    // The control's initialisation sets a priority of its own.
    box->m_touchPriority = touchPriority;
    // Added before it is laid out, but initialised first so that it registers its touches on entering.
    if (add == 1) parent->addChild(box);
    if (MI::sharedMI() != nullptr) box->setFontName(MI::sharedMI()->getDefaultFontName());
    box->setPosition(rect.origin);
    box->autorelease();
    return box;
}

void MIEditBox::registerWithTouchDispatcher()
{
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, true);
}
