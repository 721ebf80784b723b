/*
 * Drives the frame loop and owns what it needs: scheduler, action manager, input dispatchers and
 * the stack of scenes. The director is made on first use, a view is attached with setOpenGLView,
 * and runWithScene or replaceScene only records a pending scene. Each drawScene measures the time
 * step, updates the scheduler unless paused, swaps in the pending scene, visits the running one
 * and presents the result. Optional statistics labels are built lazily and drawn over the scene.
 * purgeDirector takes everything down in a fixed order and drops the director's own reference.
 */
#include "core/CCDirector.h"

#include <cstdio>
#include <cstring>
#include <typeinfo>

#include "core/CCActionManager.h"
#include "core/CCArray.h"
#include "core/CCConfiguration.h"
#include "core/CCDisplayLinkDirector.h"
#include "core/CCEGLViewProtocol.h"
#include "core/CCFileUtils.h"
#include "core/CCKeypadDispatcher.h"
#include "core/CCNotificationCenter.h"
#include "core/CCPoolManager.h"
#include "core/CCScheduler.h"
#include "core/CCTouchDispatcher.h"
#include "core/CCUserDefault.h"
#include "core/ccFPSImages.h"
#include "core/math/kmGLMatrix.h"
#include "core/math/kmVec3.h"
#include "core/shaders/CCDrawingPrimitives.h"
#include "core/shaders/CCGLProgram.h"
#include "core/shaders/CCQuadQueue.h"
#include "core/shaders/CCShaderCache.h"
#include "core/shaders/ccGLStateCache.h"
#include "core/textures/CCImage.h"
#include "core/textures/CCTexture2D.h"
#include "core/textures/CCTextureCache.h"
#include "platform/CCGL.h"
#include "platform/linux/CCAccelerometer.h"
#include "scene/CCAnimationCache.h"
#include "scene/CCLayerColor.h"
#include "scene/CCScene.h"
#include "scene/CCSpriteFrameCache.h"
#include "scene/labels/CCLabelAtlas.h"
#include "scene/labels/CCLabelBMFont.h"
#include "scene/transitions/CCTransitionScene.h"


// showStats prints this count and sets it back to zero.
unsigned int g_uNumberOfDraws = 0;

const char* engineVersion()
{
    return "1.0";
}

namespace {

CCDirector* s_SharedDirector = nullptr;

// The statistics glyphs' key in the texture cache.
const char* const kStatsTextureKey = "cc_fps_images";

// A transition scene takes over the exit and entry calls of the scenes it swaps.
bool isTransition(CCScene* scene)
{
    // Null gives false, which setNextScene relies on when no scene is running yet.
    return dynamic_cast<CCTransitionScene*>(scene) != nullptr;
}

// Seconds from one time of day to a later one (negative when the clock went backwards).
float secondsBetween(const cc_timeval& from, const cc_timeval& to)
{
    // The parts are subtracted as integers first, because a float cannot hold a present-day count
    // of seconds exactly. From 10 s 900000 us to 12 s 100000 us gives 2 and -800000, so 1.2 s.
    const int64_t seconds = static_cast<int64_t>(to.tv_sec) - from.tv_sec;
    const int64_t micros = static_cast<int64_t>(to.tv_usec) - from.tv_usec;
    return static_cast<float>(seconds) + static_cast<float>(micros) / 1000000.0f;
}

// Projection times model-view: where a point of the scene lands in clip space.
void GLToClipTransform(kmMat4* transformOut)
{
    kmMat4 projection;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmMat4 modelview;
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelview);
    // The model-view matrix stands on the right, so it is applied to a point first.
    kmMat4Multiply(transformOut, &projection, &modelview);
}

}  // namespace

CCDirector* CCDirector::sharedDirector()
{
    if (!s_SharedDirector) {
        // Stored before init runs, so that code called from init that asks for the shared director
        // gets this object and does not make a second one.
        s_SharedDirector = new CCDisplayLinkDirector();
        s_SharedDirector->init();
    }
    return s_SharedDirector;
}

double CCDirector::elapsedAnimationTime()
{
    // Asked for by a program drawn after the director is gone: no animation time.
    if (!s_SharedDirector) return 0.0;
    // Counted in frames, not read from a clock: 120 frames at an interval of 1/60 give 2.0
    // seconds.
    return static_cast<double>(s_SharedDirector->m_uTotalFrames) * s_SharedDirector->m_dAnimationInterval;
}

bool CCDirector::init()
{
    setDefaultValues();

    m_pRunningScene = nullptr;
    m_pNextScene = nullptr;
    m_uTotalFrames = m_uFrames = 0;
    m_fAccumDt = 0.0f;
    m_fFrameRate = 0.0f;
    m_sLastUpdate = {0, 0};
    m_bPaused = false;
    m_bPurgeDirectorInNextLoop = false;
    m_obWinSizeInPoints = CCSizeZero;
    m_pobOpenGLView = nullptr;
    m_fContentScaleFactor = 1.0f;

    m_pobScenesStack = new CCArray();
    m_pobScenesStack->init();

    m_pScheduler = new CCScheduler();
    m_pActionManager = new CCActionManager();
    // Actions advance only because the scheduler calls the manager on each update, at system
    // priority.
    m_pScheduler->scheduleUpdateForTarget(m_pActionManager, kCCPrioritySystem, false);
    CCGLProgram::setElapsedTimeSource(elapsedAnimationTime);

    m_pTouchDispatcher = new CCTouchDispatcher();
    m_pTouchDispatcher->init();
    m_pKeypadDispatcher = new CCKeypadDispatcher();
    m_pAccelerometer = new CCAccelerometer();

    // The pool opened here is the one the destructor pops.
    CCPoolManager::sharedPoolManager()->push();
    return true;
}

void CCDirector::setDefaultValues()
{
    CCConfiguration* conf = CCConfiguration::sharedConfiguration();

    // The setting is frames per second and the member is seconds per frame: the default 60 gives
    // about 0.0167. The second member is what resume goes back to.
    m_dOldAnimationInterval = m_dAnimationInterval = 1.0 / conf->getNumber("engine.fps", 60);
    m_bDisplayStats = conf->getBool("engine.display_fps", false);

    // Any other text keeps the projection as it was.
    const char* projection = conf->getCString("engine.gl.projection", "3d");
    if (std::strcmp(projection, "3d") == 0) {
        m_eProjection = kCCDirectorProjection3D;
    } else if (std::strcmp(projection, "2d") == 0) {
        m_eProjection = kCCDirectorProjection2D;
    } else if (std::strcmp(projection, "custom") == 0) {
        m_eProjection = kCCDirectorProjectionCustom;
    }

    // Any other text keeps the textures' default format as it was.
    const char* pixelFormat = conf->getCString("engine.texture.pixel_format_for_png", "rgba8888");
    if (std::strcmp(pixelFormat, "rgba8888") == 0) {
        CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA8888);
    } else if (std::strcmp(pixelFormat, "rgba4444") == 0) {
        CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA4444);
    } else if (std::strcmp(pixelFormat, "rgba5551") == 0) {
        CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGB5A1);
    }
    CCTexture2D::PVRImagesHavePremultipliedAlpha(
        conf->getBool("engine.texture.pvrv2_has_alpha_premultiplied", false));
}

CCDirector::~CCDirector()
{
    releaseStatsLabels();
    // Null after purgeDirector, which has already released the running scene; this covers a
    // director destroyed without it.
    if (m_pRunningScene) m_pRunningScene->release();
    m_pobScenesStack->release();
    m_pScheduler->release();
    m_pActionManager->release();
    m_pTouchDispatcher->release();
    m_pKeypadDispatcher->release();
    delete m_pAccelerometer;

    // Closes the pool pushed in init, after the members above have been released.
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::purgePoolManager();

    // Lets sharedDirector build a new director later, and makes elapsedAnimationTime answer 0
    // until then.
    s_SharedDirector = nullptr;
}

uint32_t CCDirector::getClassTypeInfo()
{
    // Hashed once, on the first call, and reused afterwards.
    static const uint32_t id = TypeInfo::hashTypeName(typeid(CCDirector).name());
    return id;
}

CCScheduler* CCDirector::getScheduler()
{
    return m_pScheduler;
}

void CCDirector::setScheduler(CCScheduler* scheduler)
{
    if (scheduler == m_pScheduler) return;
    // The new object is retained before the old one is released, in case the old one holds the
    // last other reference to it.
    if (scheduler) scheduler->retain();
    if (m_pScheduler) m_pScheduler->release();
    m_pScheduler = scheduler;
}

CCActionManager* CCDirector::getActionManager()
{
    return m_pActionManager;
}

void CCDirector::setActionManager(CCActionManager* actionManager)
{
    if (actionManager == m_pActionManager) return;
    if (actionManager) actionManager->retain();
    if (m_pActionManager) m_pActionManager->release();
    m_pActionManager = actionManager;
}

CCTouchDispatcher* CCDirector::getTouchDispatcher()
{
    return m_pTouchDispatcher;
}

void CCDirector::setTouchDispatcher(CCTouchDispatcher* touchDispatcher)
{
    if (touchDispatcher == m_pTouchDispatcher) return;
    if (touchDispatcher) touchDispatcher->retain();
    if (m_pTouchDispatcher) m_pTouchDispatcher->release();
    m_pTouchDispatcher = touchDispatcher;
}

CCKeypadDispatcher* CCDirector::getKeypadDispatcher()
{
    return m_pKeypadDispatcher;
}

void CCDirector::setKeypadDispatcher(CCKeypadDispatcher* keypadDispatcher)
{
    // No check for the same object is needed: retaining first keeps the count above zero when old
    // and new are equal.
    if (keypadDispatcher) keypadDispatcher->retain();
    if (m_pKeypadDispatcher) m_pKeypadDispatcher->release();
    m_pKeypadDispatcher = keypadDispatcher;
}

CCAccelerometer* CCDirector::getAccelerometer()
{
    return m_pAccelerometer;
}

void CCDirector::setAccelerometer(CCAccelerometer* accelerometer)
{
    // The accelerometer is owned outright and not reference-counted, so without this check setting
    // the same pointer again would delete the object just being kept.
    if (accelerometer == m_pAccelerometer) return;
    delete m_pAccelerometer;
    m_pAccelerometer = accelerometer;
}

float CCDirector::getDeltaTime()
{
    return m_fDeltaTime;
}

void CCDirector::drawScene()
{
    calculateDeltaTime();

    // A pause stops only the scheduler; the scene is still drawn and a pending scene is still
    // swapped in.
    if (!m_bPaused) m_pScheduler->update(m_fDeltaTime);

    // Quads queued before this point have to be drawn before the clear, or they would end up on
    // top of the new frame.
    CCQuadQueue::flush();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Swapped between the update and the visit, so a scene that asks for its replacement during an
    // update is not torn down while that update is still running, and the new scene is drawn in
    // this same frame.
    if (m_pNextScene) setNextScene();

    kmGLPushMatrix();
    if (m_pRunningScene) m_pRunningScene->visit();
    if (m_bDisplayStats) showStats();
    // Has to come before the frame counter goes up, as it runs in frame 0 only, and only where GL
    // answers.
    if (m_uTotalFrames == 0 && m_pobOpenGLView != nullptr && glGetString(GL_VERSION) != nullptr)
        prepareColorLayerDraws();
    kmGLPopMatrix();

    m_uTotalFrames++;

    if (m_pobOpenGLView) m_pobOpenGLView->swapBuffers();

    if (m_bDisplayStats) {
        // m_sLastUpdate was set at the start of this frame, so the result covers update, drawing
        // and buffer swap. showStats runs earlier in the frame and so prints the value of a
        // previous one.
        cc_timeval now;
        CCTime::getTimeOfDay(&now, nullptr);
        m_fSecondsPerFrame = secondsBetween(m_sLastUpdate, now);
    }
}

// The software rasteriser builds a program for each new pairing of shader and blend the first time
// it draws with it, several milliseconds. The transitions' colour layer is blended while it fades
// and not once opaque: it is drawn both ways in the first frame beside the window, where it covers
// no pixel, so that the first fade between screens does not wait for the driver.
void CCDirector::prepareColorLayerDraws()
{
    // The count is put back below, so that these warm-up draws do not show in the statistics.
    const unsigned int draws = g_uNumberOfDraws;
    CCLayerColor* layer = CCLayerColor::create(ccColor4B{0, 0, 0, 0}, 1, 1);
    // One unit wide and high at -2, the layer spans -2 to -1 on both axes.
    layer->setPosition(CCPoint(-2, -2));
    for (const GLubyte opacity : {GLubyte{0}, GLubyte{255}}) {
        layer->setOpacity(opacity);
        layer->visit();
    }
    g_uNumberOfDraws = draws;
}

void CCDirector::calculateDeltaTime()
{
    cc_timeval now;
    CCTime::getTimeOfDay(&now, nullptr);
    // A clock that went backwards must not run time in reverse.
    const float dt = secondsBetween(m_sLastUpdate, now);
    m_fDeltaTime = dt < 0.0f ? 0.0f : dt;
    // Stored even when the clock went back, so the next step is measured from the new time.
    m_sLastUpdate = now;
}

void CCDirector::setNextScene()
{
    // Read before the pointers change, since the entry calls below depend on what the outgoing
    // scene was.
    const bool runningIsTransition = isTransition(m_pRunningScene);
    const bool newIsTransition = isTransition(m_pNextScene);

    // A transition takes over the exit of the old scene and the entry of the new one.
    if (!newIsTransition && m_pRunningScene) {
        m_pRunningScene->onExitTransitionDidStart();
        m_pRunningScene->onExit();
        // False after runWithScene and true after replaceScene, so only a replaced scene loses its
        // actions and schedules here.
        if (m_bSendCleanupToScene) m_pRunningScene->cleanup();
    }

    if (m_pRunningScene) m_pRunningScene->release();
    m_pRunningScene = m_pNextScene;
    // m_pNextScene was stored without a retain; the running scene's own reference is taken here.
    m_pNextScene->retain();
    m_pNextScene = nullptr;

    // From scene A through transition T to scene B: on the first swap A gets no exit calls and T
    // is entered, on the second T is exited and B gets no entry calls, because T handles A's exit
    // and B's entry itself.
    if (!runningIsTransition && m_pRunningScene) {
        m_pRunningScene->onEnter();
        m_pRunningScene->onEnterTransitionDidFinish();
    }
}

void CCDirector::runWithScene(CCScene* scene)
{
    m_bSendCleanupToScene = false;
    m_pobScenesStack->addObject(scene);
    // Only recorded here; the scene is entered by setNextScene during a later drawScene.
    m_pNextScene = scene;
    startAnimation();
}

void CCDirector::replaceScene(CCScene* scene)
{
    // Nothing started yet: there is no top of the stack to replace.
    const unsigned int count = m_pobScenesStack->count();
    if (count == 0) {
        runWithScene(scene);
        return;
    }
    m_bSendCleanupToScene = true;
    // Done before the stack slot is overwritten, as that slot may hold the last reference to the
    // pending scene.
    discardPendingScene(scene);
    m_pobScenesStack->replaceObjectAtIndex(count - 1, scene);
    m_pNextScene = scene;
}

// Actions started on a scene's nodes while it was made retain those nodes, and each node the action
// manager: a scene dropped from the stack without its cleanup would keep all of them alive.
void CCDirector::discardPendingScene(const CCScene* replacement)
{
    CCScene* pending = m_pNextScene;
    // Only a scene that never ran is cleaned up here. With replaceScene(A) and then
    // replaceScene(B) in one frame, A is dropped unplayed and needs it; a scene that is running,
    // or is the replacement itself, must keep its actions.
    if (pending == nullptr || pending == replacement || pending == m_pRunningScene || pending->isRunning()) return;
    if (auto* transition = dynamic_cast<CCTransitionScene*>(pending))
        transition->discardUnplayed(replacement);
    else
        pending->cleanup();
}

void CCDirector::end()
{
    // Only a request: tearing down at once could destroy the scene whose callback made this call.
    m_bPurgeDirectorInNextLoop = true;
}

void CCDirector::pause()
{
    // A second pause would save the slow interval as the old one, and resume would then stay at 4
    // frames a second.
    if (m_bPaused) return;
    m_dOldAnimationInterval = m_dAnimationInterval;
    // Keep drawing, slowly: 4 frames a second.
    setAnimationInterval(1.0 / 4.0);
    m_bPaused = true;
}

void CCDirector::resume()
{
    if (!m_bPaused) return;
    setAnimationInterval(m_dOldAnimationInterval);
    // Starts the next time step at this moment, so that time spent paused is not handed to the
    // scheduler.
    CCTime::getTimeOfDay(&m_sLastUpdate, nullptr);
    m_bPaused = false;
    m_fDeltaTime = 0.0f;
}

void CCDirector::setOpenGLView(CCEGLViewProtocol* view)
{
    if (!view || view == m_pobOpenGLView) return;

    CCConfiguration* conf = CCConfiguration::sharedConfiguration();
    // Comes first because it needs the context of the view, which must already be current.
    conf->gatherGPUInfo();
    conf->dumpInfo();

    // The view is not ours to delete: the shared view is a static, and others own theirs.
    m_pobOpenGLView = view;
    // Must be set before setGLDefaultValues, whose projection is computed from this size.
    m_obWinSizeInPoints = m_pobOpenGLView->getDesignResolutionSize();

    // The labels are made for this view when statistics are first shown, so attaching a view
    // makes no textures or programs that are never drawn.
    dropStatsLabels();
    m_bStatsLabelsWanted = true;
    setGLDefaultValues();

    m_pobOpenGLView->setTouchDelegate(m_pTouchDispatcher);
    m_pTouchDispatcher->setDispatchEvents(true);
}

void CCDirector::setViewport()
{
    if (m_pobOpenGLView) {
        m_pobOpenGLView->setViewPortInPoints(0.0f, 0.0f, m_obWinSizeInPoints.width,
                                             m_obWinSizeInPoints.height);
    }
}

void CCDirector::setProjection(ccDirectorProjection projection)
{
    const CCSize size = m_obWinSizeInPoints;
    setViewport();

    switch (projection) {
        case kCCDirectorProjection2D: {
            kmGLMatrixMode(KM_GL_PROJECTION);
            kmGLLoadIdentity();
            kmMat4 orthoMatrix;
            // One unit is one point with the origin at the bottom left, and z may range over 1024
            // units to either side of the plane.
            kmMat4OrthographicProjection(&orthoMatrix, 0, size.width, 0, size.height, -1024, 1024);
            kmGLMultMatrix(&orthoMatrix);
            kmGLMatrixMode(KM_GL_MODELVIEW);
            kmGLLoadIdentity();
            break;
        }
        case kCCDirectorProjection3D: {
            // At this distance the plane z = 0 almost exactly fills the view.
            const float zeye = size.height / 1.1566f;
            kmGLMatrixMode(KM_GL_PROJECTION);
            kmGLLoadIdentity();
            // A degenerate window size yields no perspective; the identity stays.
            kmMat4 perspective;
            kmMat4Identity(&perspective);
            // With a 60 degree field of view the visible height at distance d is about 1.1547 * d.
            // For a height of 320, zeye is about 276.7 and the visible height about 319.5; the far
            // plane lies at about 553.3.
            kmMat4PerspectiveProjection(&perspective, 60, size.width / size.height, 0.1f, zeye * 2);
            kmGLMultMatrix(&perspective);

            kmGLMatrixMode(KM_GL_MODELVIEW);
            kmGLLoadIdentity();
            kmVec3 eye, center, up;
            // The eye sits straight above the centre of the window, so x and y in the plane z = 0
            // match window points.
            kmVec3Fill(&eye, size.width / 2, size.height / 2, zeye);
            kmVec3Fill(&center, size.width / 2, size.height / 2, 0.0f);
            kmVec3Fill(&up, 0.0f, 1.0f, 0.0f);
            kmMat4 lookAt;
            kmMat4LookAt(&lookAt, &eye, &center, &up);
            kmGLMultMatrix(&lookAt);
            break;
        }
        case kCCDirectorProjectionCustom:
            // Nothing in the engine supplies a custom projection.
            break;
    }

    m_eProjection = projection;
    // Tells the state cache that the projection has changed.
    ccSetProjectionMatrixDirty();
}

void CCDirector::setGLDefaultValues()
{
    // Blending for premultiplied colours: half-transparent red (0.5, 0, 0, 0.5) over white gives
    // (1, 0.5, 0.5).
    ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    // Applies the projection chosen in setDefaultValues or by an earlier call, now that the window
    // size is known.
    setProjection(m_eProjection);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

CCSize CCDirector::getWinSize()
{
    return m_obWinSizeInPoints;
}

CCSize CCDirector::getWinSizeInPixels()
{
    // A window of 480 by 320 points with a scale factor of 2 gives 960 by 640.
    return CCSize(m_obWinSizeInPoints.width * m_fContentScaleFactor,
                  m_obWinSizeInPoints.height * m_fContentScaleFactor);
}

CCPoint CCDirector::convertToGL(const CCPoint& point)
{
    if (!m_pobOpenGLView) return point;

    kmMat4 transform;
    GLToClipTransform(&transform);
    kmMat4 transformInv;
    // A matrix without an inverse leaves no way back from clip space, so the point is returned
    // unchanged.
    if (!kmMat4Inverse(&transformInv, &transform)) return point;

    // The clip depth of the plane z = 0.
    const float zClip = transform.mat[14] / transform.mat[15];
    const CCSize glSize = m_pobOpenGLView->getDesignResolutionSize();
    kmVec3 clipCoord;
    // Maps the window to -1..1 and turns y over, since touches count down from the top. In a 480
    // by 320 view, (240, 160) becomes (0, 0) and (0, 0) becomes (-1, 1).
    kmVec3Fill(&clipCoord, 2.0f * point.x / glSize.width - 1.0f, 1.0f - 2.0f * point.y / glSize.height,
               zClip);
    kmVec3 glCoord;
    kmVec3TransformCoord(&glCoord, &clipCoord, &transformInv);
    return CCPoint(glCoord.x, glCoord.y);
}

void CCDirector::purgeCachedData()
{
    CCLabelBMFont::purgeCachedData();
    // Without a view the texture cache is left alone; the font and file caches are emptied either
    // way.
    if (m_pobOpenGLView) CCTextureCache::sharedTextureCache()->removeUnusedTextures();
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
}

void CCDirector::showStats()
{
    m_uFrames++;
    m_fAccumDt += m_fDeltaTime;

    if (m_bStatsLabelsWanted) {
        // Cleared before the attempt, so a failed one is not repeated every frame; attaching
        // another view sets it again.
        m_bStatsLabelsWanted = false;
        createStatsLabel();
    }
    if (m_pFPSLabel && m_pSPFLabel && m_pDrawsLabel) {
        // The texts change only about twice a second, which keeps them readable and spares
        // rebuilding them each frame.
        if (m_fAccumDt > 0.5f) {
            // A text too long for the buffer (a frame of a day) is cut, never written past it.
            if (std::snprintf(m_pszFPS, sizeof(m_pszFPS), "%.3f", static_cast<double>(m_fSecondsPerFrame)) < 0) {
                m_pszFPS[0] = '\0';
            }
            m_pSPFLabel->setString(m_pszFPS);

            // An average over the interval: 26 frames in 0.52 seconds print as 50.0.
            m_fFrameRate = static_cast<float>(m_uFrames) / m_fAccumDt;
            m_uFrames = 0;
            m_fAccumDt = 0.0f;
            if (std::snprintf(m_pszFPS, sizeof(m_pszFPS), "%.1f", static_cast<double>(m_fFrameRate)) < 0) {
                m_pszFPS[0] = '\0';
            }
            m_pFPSLabel->setString(m_pszFPS);

            if (std::snprintf(m_pszFPS, sizeof(m_pszFPS), "%4lu", static_cast<unsigned long>(g_uNumberOfDraws)) < 0) {
                m_pszFPS[0] = '\0';
            }
            m_pDrawsLabel->setString(m_pszFPS);
        }
        m_pDrawsLabel->visit();
        m_pFPSLabel->visit();
        m_pSPFLabel->visit();
    }
    // Zeroed on each call, so the number printed belongs to one frame and not to the half second.
    g_uNumberOfDraws = 0;
}

void CCDirector::releaseStatsLabels()
{
    // The pointers are nulled as well, which makes a repeated call harmless, as when purgeDirector
    // is followed by the destructor.
    for (CCLabelAtlas** label : {&m_pFPSLabel, &m_pSPFLabel, &m_pDrawsLabel}) {
        if (*label) (*label)->release();
        *label = nullptr;
    }
}

void CCDirector::dropStatsLabels()
{
    if (m_pFPSLabel && m_pSPFLabel) {
        releaseStatsLabels();
        // The labels go first, then the texture they used, so that the next view's labels get one
        // decoded afresh.
        CCTextureCache::sharedTextureCache()->removeTextureForKey(kStatsTextureKey);
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    }
}

void CCDirector::createStatsLabel()
{
    releaseStatsLabels();
    if (!m_pobOpenGLView) return;
    // Textures and programs need a current GL context; a headless director shows no statistics.
    if (glGetString(GL_VERSION) == nullptr) return;

    // The default format is global to all textures. It is lowered for this one small image and has
    // to be restored on each way out below.
    const CCTexture2DPixelFormat savedFormat = CCTexture2D::defaultAlphaPixelFormat();
    CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA4444);

    auto* image = new CCImage();
    const bool decoded = image->initWithImageData(cc_fps_images_png, static_cast<long>(fpsImagesLength()),
                                                  CCImage::kFmtUnKnown, 0, 0, 8);
    CCTexture2D* texture = decoded ? CCTextureCache::sharedTextureCache()->addUIImage(image, kStatsTextureKey) : nullptr;
    // The image is needed only while the texture is made.
    image->release();
    if (!texture) {
        CCTexture2D::setDefaultAlphaPixelFormat(savedFormat);
        return;
    }

    // The layout is designed for a height of 320. At a height of 640 the factor is 2, which puts
    // the rows at 0, 34 and 68 above the visible origin.
    const float factor = m_pobOpenGLView->getDesignResolutionSize().height / 320.0f;
    CCLabelAtlas** labels[] = {&m_pFPSLabel, &m_pSPFLabel, &m_pDrawsLabel};
    const char* const texts[] = {"00.0", "0.000", "000"};
    for (int i = 0; i < 3; ++i) {
        auto* label = new CCLabelAtlas();
        label->setIgnoreContentScaleFactor(true);
        // A label that fails becomes null, and showStats then prints and draws none of the three.
        if (!label->initWithString(texts[i], texture, 12, 32, '.')) {
            label->release();
            label = nullptr;
        } else {
            label->setScale(factor);
        }
        *labels[i] = label;
    }
    CCTexture2D::setDefaultAlphaPixelFormat(savedFormat);

    const CCPoint origin = m_pobOpenGLView->getVisibleOrigin();
    if (m_pDrawsLabel) m_pDrawsLabel->setPosition(CCPoint(origin.x, origin.y + 34 * factor));
    if (m_pSPFLabel) m_pSPFLabel->setPosition(CCPoint(origin.x, origin.y + 17 * factor));
    if (m_pFPSLabel) m_pFPSLabel->setPosition(origin);
}

void CCDirector::purgeDirector()
{
    // Stopped first, so that no update or touch reaches the scenes while they are taken apart.
    m_pScheduler->unscheduleAll();
    m_pTouchDispatcher->removeAllDelegates();

    if (m_pRunningScene) {
        m_pRunningScene->onExitTransitionDidStart();
        m_pRunningScene->onExit();
        m_pRunningScene->cleanup();
        m_pRunningScene->release();
    }
    // Nulled so that the destructor does not release the scene a second time.
    m_pRunningScene = nullptr;
    // Must come before the stack is emptied, which may free the pending scene.
    discardPendingScene(nullptr);
    m_pNextScene = nullptr;
    m_pobScenesStack->removeAllObjects();

    stopAnimation();
    releaseStatsLabels();

    // The caches are emptied after the scenes that used them and before the view ends, while the
    // GL context can still delete textures and programs.
    CCLabelBMFont::purgeCachedData();
    ccDrawFree();
    CCAnimationCache::purgeSharedAnimationCache();
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    CCTextureCache::purgeSharedTextureCache();
    CCShaderCache::purgeSharedShaderCache();
    CCFileUtils::purgeFileUtils();
    CCConfiguration::purgeConfiguration();
    CCUserDefault::purgeSharedUserDefault();
    CCNotificationCenter::purgeNotificationCenter();
    // The cached GL state describes objects just deleted, so a later director must not trust it.
    ccGLInvalidateStateCache();

    if (m_pobOpenGLView) {
        m_pobOpenGLView->end();
        m_pobOpenGLView = nullptr;
    }

    // Gives up the reference from sharedDirector. This may run the destructor, so no member can be
    // used after it.
    release();
}
