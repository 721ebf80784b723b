/*
 * Sets up a window-sized root node; init has to follow the constructor, because the size is taken
 * from the director there.
 */
#include "scene/CCScene.h"

#include "core/CCDirector.h"

CCScene::CCScene()
{
    m_bIgnoreAnchorPointForPosition = true;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
}

CCScene* CCScene::create()
{
    CCScene* scene = new CCScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool CCScene::init()
{
    setContentSize(CCDirector::sharedDirector()->getWinSize());
    return true;
}
