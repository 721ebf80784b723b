#pragma once

#include <cstdint>

#include "core/CCObject.h"
#include "core/CCTime.h"
#include "core/TypeInfo.h"
#include "core/math/CCGeometry.h"

class CCAccelerometer;
class CCActionManager;
class CCArray;
class CCEGLViewProtocol;
class CCKeypadDispatcher;
class CCLabelAtlas;
class CCScene;
class CCScheduler;
class CCTouchDispatcher;

enum ccDirectorProjection
{
    kCCDirectorProjection2D = 0,
    kCCDirectorProjection3D = 1,
    kCCDirectorProjectionCustom = 2,
};

// The engine's version text, "1.0".
const char* engineVersion();

// Draw calls made since the director last refreshed its statistics; every draw call adds one.
extern unsigned int g_uNumberOfDraws;

// The one shared controller: it owns the scheduler, the action manager and the input dispatchers,
// holds the running scene, and runs the frame. Works without a GL view (no swap, no viewport),
// so scheduling, actions and node trees can run headless.
class CCDirector : public CCObject, public TypeInfo
{
public:
    CCDirector() = default;
    ~CCDirector() override;

    // Created (as a display-link director) on first use.
    static CCDirector* sharedDirector();

    virtual bool init();
    uint32_t getClassTypeInfo() override;

    virtual void setAnimationInterval(double interval) = 0;
    virtual void stopAnimation() = 0;
    virtual void startAnimation() = 0;
    virtual void mainLoop() = 0;

    // The setters retain the new service and release the old one.
    virtual CCScheduler* getScheduler();
    virtual void setScheduler(CCScheduler* scheduler);
    virtual CCActionManager* getActionManager();
    virtual void setActionManager(CCActionManager* actionManager);
    virtual CCTouchDispatcher* getTouchDispatcher();
    virtual void setTouchDispatcher(CCTouchDispatcher* touchDispatcher);
    virtual CCKeypadDispatcher* getKeypadDispatcher();
    virtual void setKeypadDispatcher(CCKeypadDispatcher* keypadDispatcher);
    virtual CCAccelerometer* getAccelerometer();
    // Takes ownership; the previous accelerometer is deleted.
    virtual void setAccelerometer(CCAccelerometer* accelerometer);
    virtual float getDeltaTime();

    // Starts the first scene and the animation.
    void runWithScene(CCScene* scene);
    // The switch happens at the start of the next frame. With no scene started yet, runs it.
    void replaceScene(CCScene* scene);
    CCScene* getRunningScene() { return m_pRunningScene; }
    // Whether the scene being replaced gets its cleanup.
    bool isSendCleanupToScene() { return m_bSendCleanupToScene; }

    // Purges everything and destroys the director at the next main-loop tick.
    void end();
    // Keeps drawing at 4 frames a second with the scheduler, actions and timers frozen.
    void pause();
    // The first frame after resuming measures from this call: the paused time is not replayed.
    void resume();
    bool isPaused() { return m_bPaused; }

    double getAnimationInterval() { return m_dAnimationInterval; }
    void setDisplayStats(bool displayStats) { m_bDisplayStats = displayStats; }
    bool isDisplayStats() { return m_bDisplayStats; }

    // Uses the view without owning it: a replaced view is left to its owner. Null is ignored.
    void setOpenGLView(CCEGLViewProtocol* view);
    CCEGLViewProtocol* getOpenGLView() { return m_pobOpenGLView; }

    void setProjection(ccDirectorProjection projection);
    ccDirectorProjection getProjection() { return m_eProjection; }
    void setViewport();
    void setGLDefaultValues();

    // The view's design size, in points.
    CCSize getWinSize();
    CCSize getWinSizeInPixels();
    float getContentScaleFactor() { return m_fContentScaleFactor; }

    // View coordinates (origin top left) to GL coordinates (origin bottom left) through the
    // current projection. Without a view there is no projection: the point comes back unchanged.
    CCPoint convertToGL(const CCPoint& point);

    // Frees what can be rebuilt on demand, on a memory warning.
    void purgeCachedData();

    // One frame: delta time, scheduler, clear, scene switch, visit, swap.
    void drawScene();

    // The view sets the window size when its design resolution changes.
    friend class CCEGLViewProtocol;

protected:
    void purgeDirector();
    // Cleans up the scene waiting to be shown when it will never be: replaced before the next frame
    // or left behind by the director's end.
    void discardPendingScene(const CCScene* replacement);
    void setDefaultValues();
    void calculateDeltaTime();
    void setNextScene();
    void prepareColorLayerDraws();
    void showStats();
    // The frame-rate, frame-time and draw-count labels; none without a GL context or when the
    // glyphs cannot be made.
    void createStatsLabel();
    void releaseStatsLabels();
    // Lets go of the labels and their cached glyphs.
    void dropStatsLabels();

    CCScheduler* m_pScheduler = nullptr;
    CCActionManager* m_pActionManager = nullptr;
    CCTouchDispatcher* m_pTouchDispatcher = nullptr;
    CCKeypadDispatcher* m_pKeypadDispatcher = nullptr;
    CCAccelerometer* m_pAccelerometer = nullptr;
    float m_fDeltaTime = 0.0f;
    bool m_bPurgeDirectorInNextLoop = false;
    CCEGLViewProtocol* m_pobOpenGLView = nullptr;
    double m_dAnimationInterval = 0.0;
    double m_dOldAnimationInterval = 0.0;
    bool m_bDisplayStats = false;
    // Seconds since the statistics were last refreshed.
    float m_fAccumDt = 0.0f;
    float m_fFrameRate = 0.0f;
    CCLabelAtlas* m_pFPSLabel = nullptr;
    CCLabelAtlas* m_pSPFLabel = nullptr;
    CCLabelAtlas* m_pDrawsLabel = nullptr;
    // The labels are made for the current view at the next frame that shows them.
    bool m_bStatsLabelsWanted = false;
    bool m_bPaused = false;
    uint32_t m_uTotalFrames = 0;
    // Frames since the statistics were last refreshed.
    uint32_t m_uFrames = 0;
    // Drawing time of the last frame, measured while statistics are on.
    float m_fSecondsPerFrame = 0.0f;
    CCScene* m_pRunningScene = nullptr;
    // Not retained: the scene stack holds it.
    CCScene* m_pNextScene = nullptr;
    bool m_bSendCleanupToScene = false;
    CCArray* m_pobScenesStack = nullptr;
    cc_timeval m_sLastUpdate = {0, 0};
    ccDirectorProjection m_eProjection = kCCDirectorProjection3D;
    CCSize m_obWinSizeInPoints;
    float m_fContentScaleFactor = 1.0f;
    // The statistics texts are formatted here; every text is cut to fit.
    char m_pszFPS[10] = {};

private:
    // The shader programs' time source: seconds of animation drawn so far.
    static double elapsedAnimationTime();
};
