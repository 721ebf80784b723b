#include "scene/transitions/CCTransitionScene.h"

#include "core/CCDirector.h"
#include "core/CCTouchDispatcher.h"
#include "scene/CCCamera.h"

namespace {

void resetPlacement(CCScene* scene, bool visible)
{
    scene->setVisible(visible);
    scene->setPosition(CCPoint(0, 0));
    scene->setScale(1.0f);
    scene->setRotation(0.0f);
    scene->getCamera()->restore();
}

}  // namespace

CCTransitionScene::~CCTransitionScene()
{
    if (m_pInScene) m_pInScene->release();
    if (m_pOutScene) m_pOutScene->release();
}

bool CCTransitionScene::initWithDuration(float duration, CCScene* scene)
{
    if (!scene || !CCScene::init()) return false;

    m_fDuration = duration;
    m_pInScene = scene;
    m_pInScene->retain();
    m_pOutScene = CCDirector::sharedDirector()->getRunningScene();
    if (!m_pOutScene) {
        m_pOutScene = new CCScene();
        m_pOutScene->init();
    } else {
        m_pOutScene->retain();
    }
    sceneOrder();
    return true;
}

void CCTransitionScene::sceneOrder()
{
    m_bIsInSceneOnTop = true;
}

void CCTransitionScene::draw()
{
    CCScene::draw();
    if (m_bIsInSceneOnTop) {
        m_pOutScene->visit();
        m_pInScene->visit();
    } else {
        m_pInScene->visit();
        m_pOutScene->visit();
    }
}

void CCTransitionScene::finish()
{
    resetPlacement(m_pInScene, true);
    resetPlacement(m_pOutScene, false);
    // The scheduler only starts a new timer on its first tick, so the hand-over is a frame later.
    schedule(schedule_selector(CCTransitionScene::setNewScene), 0.0f);
}

void CCTransitionScene::setNewScene(float /*dt*/)
{
    unschedule(schedule_selector(CCTransitionScene::setNewScene));
    m_bHandedOver = true;
    CCDirector* director = CCDirector::sharedDirector();
    m_bIsSendCleanupToScene = director->isSendCleanupToScene();
    director->replaceScene(m_pInScene);
    // In case the outgoing scene is shown again later.
    m_pOutScene->setVisible(true);
}

void CCTransitionScene::hideOutShowIn()
{
    m_pInScene->setVisible(true);
    m_pOutScene->setVisible(false);
}

void CCTransitionScene::onEnter()
{
    CCScene::onEnter();
    CCDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(false);
    m_pOutScene->onExitTransitionDidStart();
    m_pInScene->onEnter();
}

void CCTransitionScene::onExit()
{
    CCScene::onExit();
    CCDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(true);
    m_pOutScene->onExit();
    // Cut short (the director ended, or another scene replaced this one): the incoming scene
    // never takes over, so it leaves the stage with the rest.
    if (m_bHandedOver)
        m_pInScene->onEnterTransitionDidFinish();
    else
        m_pInScene->onExit();
}

void CCTransitionScene::cleanup()
{
    CCScene::cleanup();
    // A scene's actions retain their nodes, and every node the action manager: a scene left
    // without its cleanup would keep itself and the manager alive.
    if (m_bIsSendCleanupToScene || !m_bHandedOver) m_pOutScene->cleanup();
    if (!m_bHandedOver) m_pInScene->cleanup();
}

void CCTransitionScene::discardUnplayed(const CCScene* keep)
{
    CCScene::cleanup();
    if (m_pInScene != keep && !m_pInScene->isRunning()) m_pInScene->cleanup();
}
