#include "framework/ui/MILoadingLayer.h"

#include "core/CCArray.h"
#include "core/CCDirector.h"
#include "core/CCLog.h"
#include "core/CCString.h"
#include "framework/MIResource.h"
#include "framework/StartupPhase.h"
#include "framework/net/MIMainLayer.h"
#include "scene/CCScene.h"
#include "scene/transitions/CCTransitionFade.h"

MILoadingLayer::~MILoadingLayer()
{
    if (m_targetLayer != nullptr) m_targetLayer->release();
    if (m_targetScene != nullptr) m_targetScene->release();
}

bool MILoadingLayer::startLoading(MILayer* target, CCScene* scene)
{
    MILayer::init();
    if (m_targetLayer != nullptr) m_targetLayer->release();
    m_targetLayer = target;
    if (scene != nullptr) scene->retain();
    if (m_targetScene != nullptr) m_targetScene->release();
    m_targetScene = scene;
    CCArray* pending = MIResource::pendingLoadList();
    m_total = static_cast<int>(pending->count());
    // Decoded on a worker while the screen fades to this one; the loads after it then only upload.
    MIResource::prefetchImages(pending);
    m_loadedCount = 0;
    onLoadingStarted(m_total);
    return true;
}

bool MILoadingLayer::onLoadingStarted(int /*total*/)
{
    return true;
}

void MILoadingLayer::onLoadingProgress(int /*loaded*/, int /*total*/) {}

void MILoadingLayer::onEnterTransitionDidFinish()
{
    MILayer::onEnterTransitionDidFinish();
    StartupPhase::mark("animation end: fade to the loading screen");
    schedule(schedule_selector(MILoadingLayer::loadNextResource));
}

void MILoadingLayer::loadNextResource(float /*delta*/)
{
    CCArray* pending = MIResource::pendingLoadList();
    // A popup the leaving screen opened during the fade may have run the pending loads; then
    // there is nothing left to wait for.
    if (pending->count() > 0) {
        auto* resource = static_cast<MIResource*>(pending->objectAtIndex(0));
        resource->retain();
        pending->removeObjectAtIndex(0);
        const char* name = resource->getName()->getCString();
        // An image that cannot be read would otherwise hold the screen here for ever.
        int tries = 1;
        while (resource->load() == 0 && tries < kMaxLoadTries) ++tries;
        if (!resource->isLoaded()) CCLog("Load %s failed after %d tries", name, tries);
        ++m_loadedCount;
        CCLog("Load %s", name);
        resource->release();
        onLoadingProgress(m_loadedCount, m_total);
    }
    if (pending->count() == 0) {
        unschedule(schedule_selector(MILoadingLayer::loadNextResource));
        StartupPhase::paceFrames("art loaded one a frame", m_loadedCount);
        finishLoading();
    }
}

void MILoadingLayer::finishLoading()
{
    MILayer* target = m_targetLayer;
    StartupPhase::mark("next screen's art loaded");
    m_targetLayer = nullptr;
    if (target->getParent() == nullptr) MIMainLayer::createSceneWithLayer(target);
    target->init();
    target->autorelease();
    StartupPhase::mark("animation begin: fade to the next screen");
    CCDirector::sharedDirector()->replaceScene(
        CCTransitionFade::create(kFadeSeconds, static_cast<CCScene*>(target->getParent())));
}
