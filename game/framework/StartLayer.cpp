/*
 * Builds the title screen: create wraps an initialised layer in a new scene, and init centres one
 * label in the window.
 */
#include "framework/StartLayer.h"

#include "core/CCDirector.h"
#include "framework/MI.h"
#include "scene/CCScene.h"
#include "scene/labels/CCLabelTTF.h"

StartLayer* StartLayer::create()
{
    CCScene* scene = CCScene::create();
    auto* layer = new StartLayer();
    // The layer still has only the reference from new, so release destroys it on either failure.
    if (scene == nullptr || !layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    scene->addChild(layer);
    return layer;
}

bool StartLayer::init()
{
    if (!CCLayer::init()) return false;
    const CCSize size = CCDirector::sharedDirector()->getWinSize();
    // Without the MI singleton the title falls back to a fixed font.
    MI* mi = MI::sharedMI();
    CCLabelTTF* title =
        CCLabelTTF::create(kTitle, mi != nullptr ? mi->getDefaultFontName() : "DejaVu Sans", kTitleFontSize);
    if (title == nullptr) return false;
    title->setPosition(CCPoint(size.width / 2, size.height / 2));
    addChild(title);
    return true;
}
