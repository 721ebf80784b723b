#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine.h"
#include "support/DirectorFixture.h"
#include "support/GLTestContext.h"
#include "support/RecordingAction.h"

namespace {

using RecNode = Recording<CCNode>;
using RecScene = Recording<CCScene>;

// A node that logs its per-frame update.
class Ticker : public RecNode
{
public:
    using RecNode::RecNode;
    void update(float dt) override
    {
        record("update");
        lastUpdateDt = dt;
    }
    float lastUpdateDt = -1.0f;
};

// A root that moves the model-view matrix and does not put it back.
class LeakyScene : public RecScene
{
public:
    using RecScene::RecScene;
    void visit() override
    {
        record("visit");
        kmGLTranslatef(5, 0, 0);
    }
};

// A scene that the director owns: the test's reference is handed over.
RecScene* startScene(EventLog& log, const std::string& name)
{
    RecScene* scene = makeRecording<CCScene>(log, name);
    CCDirector::sharedDirector()->runWithScene(scene);
    scene->release();
    return scene;
}

Ticker* runningTicker(EventLog& log)
{
    auto* ticker = new Ticker(log, "ticker");
    ticker->onEnter();
    ticker->scheduleUpdate();
    return ticker;
}

void dropTicker(Ticker* ticker)
{
    ticker->cleanup();
    ticker->release();
}

TEST_F(DirectorTest, AFrameUpdatesSwitchesDrawsSwapsThenDrains)
{
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(makeView(480, 320));
    Ticker* ticker = runningTicker(log);
    startScene(log, "scene");
    makeRecording<CCNode>(log, "temp")->autorelease();
    log.clear();

    tick();
    EXPECT_EQ(log, (EventLog{"ticker.update", "scene.enter", "scene.enterDone", "scene.draw", "view.swap",
                             "temp.destroyed"}));

    // Later frames: no switch, the same order otherwise.
    log.clear();
    tick();
    EXPECT_EQ(log, (EventLog{"ticker.update", "scene.draw", "view.swap"}));
    dropTicker(ticker);
}

TEST_F(DirectorTest, HeadlessFramesRunTheSchedulerAndTheSceneWithoutAView)
{
    RecScene* scene = startScene(log, "scene");
    RecNode* child = makeRecording<CCNode>(log, "child");
    scene->addChild(child);
    child->release();
    auto* action = RecordingAction::make(10.0f);
    child->runAction(action);
    child->schedule(schedule_selector(RecNode::tick));

    tick();  // the scene enters
    tick();  // the child's timer starts
    tick(0.5);
    EXPECT_EQ(std::count(log.begin(), log.end(), "child.draw"), 3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "child.tick"), 1);
    EXPECT_FLOAT_EQ(child->lastDt(), 0.5f);
    EXPECT_EQ(action->updates.size(), 2u);
    EXPECT_EQ(CCDirector::sharedDirector()->getOpenGLView(), nullptr);
    action->release();
}

TEST_F(DirectorTest, TheFrameKeepsTheModelViewMatrixOfItsCaller)
{
    LeakyScene* scene = new LeakyScene(log, "scene");
    scene->init();
    CCDirector::sharedDirector()->runWithScene(scene);
    scene->release();

    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmMat4 before;
    kmGLGetMatrix(KM_GL_MODELVIEW, &before);
    tick();
    kmMat4 after;
    kmGLGetMatrix(KM_GL_MODELVIEW, &after);
    EXPECT_EQ(std::count(log.begin(), log.end(), "scene.visit"), 1);
    EXPECT_EQ(after.mat[12], before.mat[12]);
}

TEST_F(DirectorTest, DeltaTimeComesFromTheClock)
{
    CCDirector* director = CCDirector::sharedDirector();
    Ticker* ticker = runningTicker(log);
    startScene(log, "scene");

    // The first frame measures from the start of the animation.
    tick(0.5);
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.5f);
    EXPECT_FLOAT_EQ(ticker->lastUpdateDt, 0.5f);
    tick(0.02);
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.02f);

    // A clock that goes backwards gives no time at all, and the next frame measures from there.
    tick(-2.0);
    EXPECT_EQ(director->getDeltaTime(), 0.0f);
    tick(0.1);
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.1f);

    // After a stop and a start, the time in between does not count.
    director->stopAnimation();
    advance(5.0);
    director->startAnimation();
    tick(0.25);
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.25f);
    dropTicker(ticker);
}

TEST_F(DirectorTest, PauseDrawsSlowlyWithTheSchedulerFrozen)
{
    CCDirector* director = CCDirector::sharedDirector();
    Ticker* ticker = runningTicker(log);
    auto* action = RecordingAction::make(100.0f);
    ticker->runAction(action);
    startScene(log, "scene");
    tick();
    ASSERT_EQ(CCDirectorCaller::sharedDirectorCaller()->getInterval(), 1);

    director->pause();
    director->pause();
    EXPECT_TRUE(director->isPaused());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.25);
    EXPECT_EQ(CCDirectorCaller::sharedDirectorCaller()->getInterval(), 15);

    log.clear();
    const size_t stepsBefore = action->updates.size();
    makeRecording<CCNode>(log, "temp")->autorelease();
    tick(0.25);
    tick(0.25);
    EXPECT_EQ(log, (EventLog{"scene.draw", "temp.destroyed", "scene.draw"}));
    EXPECT_EQ(action->updates.size(), stepsBefore);

    // Resuming does not replay the paused time: the next frame measures from the resume.
    advance(3.0);
    director->resume();
    EXPECT_FALSE(director->isPaused());
    EXPECT_EQ(director->getDeltaTime(), 0.0f);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(CCDirectorCaller::sharedDirectorCaller()->getInterval(), 1);
    tick(0.2);
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.2f);
    EXPECT_FLOAT_EQ(ticker->lastUpdateDt, 0.2f);
    EXPECT_EQ(action->updates.size(), stepsBefore + 1);

    action->release();
    dropTicker(ticker);
}

TEST_F(DirectorTest, StoppedAnimationSkipsFramesAndKeepsThePool)
{
    CCDirector* director = CCDirector::sharedDirector();
    startScene(log, "scene");
    tick();
    director->stopAnimation();
    log.clear();
    makeRecording<CCNode>(log, "temp")->autorelease();
    tick();
    tick();
    EXPECT_TRUE(log.empty());

    // Changing the interval while stopped does not restart the animation.
    director->setAnimationInterval(1.0 / 30);
    tick();
    EXPECT_TRUE(log.empty());

    director->startAnimation();
    EXPECT_EQ(CCDirectorCaller::sharedDirectorCaller()->getInterval(), 2);
    tick();
    EXPECT_EQ(log, (EventLog{"scene.draw", "temp.destroyed"}));
}

TEST_F(DirectorTest, ReplacementsTakeEffectAtTheNextFrame)
{
    CCDirector* director = CCDirector::sharedDirector();
    RecScene* first = startScene(log, "first");
    tick();
    EXPECT_EQ(director->getRunningScene(), first);
    EXPECT_FALSE(director->isSendCleanupToScene());

    // Replaced twice before a frame: the middle scene never runs; it is cleaned up (actions started
    // while it was made would keep it alive) and let go at once.
    RecScene* skipped = makeRecording<CCScene>(log, "skipped");
    RecScene* last = makeRecording<CCScene>(log, "last");
    log.clear();
    director->replaceScene(skipped);
    skipped->release();
    director->replaceScene(last);
    last->release();
    EXPECT_TRUE(director->isSendCleanupToScene());
    EXPECT_EQ(director->getRunningScene(), first);
    EXPECT_EQ(log, (EventLog{"skipped.cleanup", "skipped.destroyed"}));

    log.clear();
    tick();
    EXPECT_EQ(log, (EventLog{"first.exitStart", "first.exit", "first.cleanup", "first.destroyed",
                             "last.enter", "last.enterDone", "last.draw"}));
    EXPECT_EQ(director->getRunningScene(), last);
}

TEST_F(DirectorTest, ReplacingWhenNothingRunsStartsTheScene)
{
    CCDirector* director = CCDirector::sharedDirector();
    RecScene* scene = makeRecording<CCScene>(log, "scene");
    director->replaceScene(scene);
    scene->release();
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_TRUE(log.empty());

    tick();
    EXPECT_EQ(log, (EventLog{"scene.enter", "scene.enterDone", "scene.draw"}));
    EXPECT_EQ(director->getRunningScene(), scene);

    // From here replacement works as usual.
    RecScene* next = makeRecording<CCScene>(log, "next");
    director->replaceScene(next);
    next->release();
    log.clear();
    tick();
    EXPECT_EQ(log, (EventLog{"scene.exitStart", "scene.exit", "scene.cleanup", "scene.destroyed",
                             "next.enter", "next.enterDone", "next.draw"}));
}

TEST_F(DirectorTest, EndPurgesAtTheNextTickAndDestroysTheDirector)
{
    CCDirector* director = CCDirector::sharedDirector();
    LoggingView* view = makeView(480, 320);
    director->setOpenGLView(view);
    Ticker* ticker = runningTicker(log);
    startScene(log, "scene");
    tick();

    director->end();
    log.clear();
    tick();
    EXPECT_EQ(log,
              (EventLog{"scene.exitStart", "scene.exit", "scene.cleanup", "scene.destroyed", "view.end"}));

    // A fresh director takes over; the old one dropped its view and its scheduled targets.
    CCDirector* fresh = CCDirector::sharedDirector();
    EXPECT_EQ(fresh->getOpenGLView(), nullptr);
    EXPECT_EQ(fresh->getRunningScene(), nullptr);
    EXPECT_EQ(ticker->retainCount(), 1u);
    ticker->release();
}

TEST_F(DirectorTest, TheViewGivesTheWindowSizeAndGetsTheTouchDispatcher)
{
    CCDirector* director = CCDirector::sharedDirector();
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(director->getProjection(), kCCDirectorProjection3D);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_EQ(director->getWinSize().width, 0.0f);

    auto* first = makeView(480, 320, "first");
    director->setOpenGLView(first);
    director->setOpenGLView(first);
    director->setOpenGLView(nullptr);
    EXPECT_EQ(director->getOpenGLView(), first);
    EXPECT_EQ(director->getWinSize().width, 480.0f);
    EXPECT_EQ(director->getWinSizeInPixels().height, 320.0f);
    EXPECT_EQ(first->touchDelegate(), director->getTouchDispatcher());
    EXPECT_TRUE(log.empty());

    // A replaced view is not deleted: it belongs to whoever made it.
    director->setOpenGLView(makeView(1024, 768, "second"));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(director->getWinSize().width, 1024.0f);
}

TEST_F(DirectorTest, ReplacingAViewItDoesNotOwnLeavesItAlone)
{
    CCDirector* director = CCDirector::sharedDirector();
    // Like the shared view, a static, this one was never allocated: it must not be deleted.
    LoggingView held(log, 480, 320, "held");
    director->setOpenGLView(&held);
    LoggingView* other = makeView(1024, 768, "other");
    director->setOpenGLView(other);
    EXPECT_EQ(director->getOpenGLView(), other);
    EXPECT_TRUE(log.empty());
}

TEST_F(DirectorTest, ConvertsViewPointsToGLThroughTheProjection)
{
    CCDirector* director = CCDirector::sharedDirector();
    EXPECT_TRUE(director->convertToGL(CCPoint(3, 4)).equals(CCPoint(3, 4)));  // no view, no projection

    director->setOpenGLView(makeView(480, 320));
    struct Case
    {
        ccDirectorProjection projection;
        CCPoint view;
        CCPoint gl;
        float tolerance;
    };
    // Under the perspective the plane z = 0 lies deep in the float depth range, and undoing the
    // projection in float costs up to a tenth of a point.
    const Case cases[] = {
        {kCCDirectorProjection3D, {0, 0}, {0.40f, 319.74f}, 0.1f},
        {kCCDirectorProjection3D, {240, 160}, {240, 160}, 0.1f},
        {kCCDirectorProjection3D, {480, 320}, {479.60f, 0.26f}, 0.1f},
        {kCCDirectorProjection2D, {0, 0}, {0, 320}, 1e-3f},
        {kCCDirectorProjection2D, {480, 0}, {480, 320}, 1e-3f},
        {kCCDirectorProjection2D, {120, 80}, {120, 240}, 1e-3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "projection " << c.projection << " at " << c.view.x << ", " << c.view.y);
        director->setProjection(c.projection);
        const CCPoint gl = director->convertToGL(c.view);
        EXPECT_NEAR(gl.x, c.gl.x, c.tolerance);
        EXPECT_NEAR(gl.y, c.gl.y, c.tolerance);
    }
}

TEST_F(DirectorTest, ThreeDProjectionLooksFromTheEyeDistance)
{
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(makeView(480, 320));
    director->setProjection(kCCDirectorProjection3D);

    const float zEye = 320 / 1.1566f;  // about 276.67
    kmMat4 modelview;
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelview);
    EXPECT_NEAR(modelview.mat[12], -240.0f, 1e-3f);
    EXPECT_NEAR(modelview.mat[13], -160.0f, 1e-3f);
    EXPECT_NEAR(modelview.mat[14], -zEye, 1e-3f);

    // The far plane sits at twice the eye distance, the near plane at 0.1.
    kmMat4 projection;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    const float zNear = 0.1f, zFar = 2 * zEye;
    EXPECT_NEAR(projection.mat[10], -(zFar + zNear) / (zFar - zNear), 1e-5f);
    EXPECT_NEAR(projection.mat[14], -2 * zNear * zFar / (zFar - zNear), 1e-5f);
    EXPECT_NEAR(projection.mat[5], 1.0f / std::tan(30.0f * 3.14159265f / 180.0f), 1e-3f);
}

TEST_F(DirectorTest, StatisticsCountFramesAndResetTheDrawCounter)
{
    CCDirector* director = CCDirector::sharedDirector();
    struct Drawing : RecScene
    {
        using RecScene::RecScene;
        void draw() override { ++g_uNumberOfDraws; }
    };
    auto* scene = new Drawing(log, "scene");
    scene->init();
    director->runWithScene(scene);
    scene->release();

    g_uNumberOfDraws = 0;
    tick();
    tick();
    EXPECT_EQ(g_uNumberOfDraws, 2u);

    director->setDisplayStats(true);
    tick();
    EXPECT_EQ(g_uNumberOfDraws, 0u);
}

// The director drawing into a real GL context, on a clock the test moves.
class DirectorGLTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        CCClock::setShared(&m_clock);
    }
    void TearDown() override
    {
        // Ended while its context still exists: the purge deletes the programs in it.
        endSharedDirector();
        CCPoolManager::sharedPoolManager()->pop();
        m_views.clear();
        CCClock::setShared(nullptr);
        GLTest::TearDown();
    }

    LoggingView* makeView(float width, float height)
    {
        m_views.push_back(std::make_unique<LoggingView>(log, width, height));
        return m_views.back().get();
    }

    EventLog log;
    CCManualClock m_clock;
    std::vector<std::unique_ptr<LoggingView>> m_views;
};

// A per-frame update that picks the colour the frame will be cleared with.
class ClearColourPicker : public CCNode
{
public:
    void update(float) override { glClearColor(0, 1, 0, 1); }
};

// A scene that looks at the colour buffer when it is drawn.
class PixelReadingScene : public CCScene
{
public:
    void draw() override { seen.push_back(m_context->readPixel(1, 1)); }

    GLTestContext* m_context = nullptr;
    std::vector<GLPixel> seen;
};

// A linked program over the vertex source with the position attribute bound; the caller owns it.
CCGLProgram* linkedProgram(const char* vertexSource)
{
    auto* program = new CCGLProgram();
    program->initWithVertexShaderByteArray(vertexSource, "void main() { gl_FragColor = vec4(1.0); }\n");
    program->addAttribute("a_position", kCCVertexAttrib_Position);
    EXPECT_TRUE(program->link());
    return program;
}

TEST_F(DirectorGLTest, ClearsAfterTheSchedulerAndBeforeTheScene)
{
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(
        makeView(static_cast<float>(gl().width()), static_cast<float>(gl().height())));

    // The view's whole design area is the viewport.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], gl().width());
    EXPECT_EQ(viewport[3], gl().height());

    auto* picker = new ClearColourPicker();
    picker->onEnter();
    picker->scheduleUpdate();
    auto* scene = new PixelReadingScene();
    scene->init();
    scene->m_context = &gl();
    director->runWithScene(scene);
    gl().clear(1, 0, 0, 1);

    m_clock.advance(16667);
    director->mainLoop();
    ASSERT_EQ(scene->seen.size(), 1u);
    EXPECT_EQ(scene->seen[0], (GLPixel{0, 255, 0, 255}));

    picker->cleanup();
    picker->release();
    scene->release();
}

// The first frame also has the driver build the colour layer's programs, drawn beside the window:
// no pixel and no draw of the frame is theirs.
TEST_F(DirectorGLTest, TheFirstFrameShowsOnlyTheScene)
{
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(
        makeView(static_cast<float>(gl().width()), static_cast<float>(gl().height())));
    auto* picker = new ClearColourPicker();
    picker->onEnter();
    picker->scheduleUpdate();
    CCScene* scene = CCScene::create();
    director->runWithScene(scene);

    g_uNumberOfDraws = 0;
    m_clock.advance(16667);
    director->mainLoop();
    EXPECT_EQ(g_uNumberOfDraws, 0u);
    for (const GLPixel& pixel : gl().readRegion(0, 0, 8, 8)) ASSERT_EQ(pixel, (GLPixel{0, 255, 0, 255}));

    picker->cleanup();
    picker->release();
}

TEST_F(DirectorGLTest, ShaderTimeCountsFramesDrawnTimesTheAnimationInterval)
{
    CCDirector* director = CCDirector::sharedDirector();
    CCGLProgram* program =
        linkedProgram("attribute vec4 a_position;\nvoid main() { gl_Position = a_position * CC_Time.y; }\n");
    program->updateUniforms();
    const GLint timeAt = glGetUniformLocation(program->getProgram(), "CC_Time");
    ASSERT_NE(timeAt, -1);
    auto shownTime = [&] {
        program->use();
        program->setUniformsForBuiltins();
        float time[4] = {};
        glGetUniformfv(program->getProgram(), timeAt, time);
        return time[1];
    };

    EXPECT_EQ(shownTime(), 0.0f);
    for (int i = 0; i < 3; ++i) {
        m_clock.advance(16667);
        director->mainLoop();
    }
    EXPECT_FLOAT_EQ(shownTime(), static_cast<float>(3 * (1.0 / 60)));

    // A slow frame is still one frame: the time follows the frames drawn, not the clock.
    m_clock.advance(1000000);
    director->mainLoop();
    EXPECT_FLOAT_EQ(shownTime(), static_cast<float>(4 * (1.0 / 60)));
    program->release();
}

TEST_F(DirectorGLTest, TheViewGathersTheGPUInfoAndSetsTheGLDefaults)
{
    CCDirector* director = CCDirector::sharedDirector();
    CCConfiguration* conf = CCConfiguration::sharedConfiguration();
    EXPECT_EQ(conf->getMaxTextureSize(), 0);
    // GL left in another state than the defaults, the blend through the state cache.
    ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_DEPTH_TEST);
    glClearColor(1, 1, 1, 0);

    director->setOpenGLView(
        makeView(static_cast<float>(gl().width()), static_cast<float>(gl().height())));
    EXPECT_GT(conf->getMaxTextureSize(), 0);

    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &src);
    glGetIntegerv(GL_BLEND_DST_RGB, &dst);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(src, GL_ONE);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(std::vector<GLfloat>(clear, clear + 4), (std::vector<GLfloat>{0, 0, 0, 1}));
}

TEST_F(DirectorGLTest, PurgeDropsTheShadersAndConfigurationAndForgetsTheGLState)
{
    CCDirector* director = CCDirector::sharedDirector();
    auto* view = makeView(static_cast<float>(gl().width()), static_cast<float>(gl().height()));
    director->setOpenGLView(view);

    // Held here too, so that each stays alive to show whether its owner let go.
    CCGLProgram* builtIn = CCShaderCache::sharedShaderCache()->programForKey("ShaderPositionTextureColor");
    ASSERT_NE(builtIn, nullptr);
    builtIn->retain();
    CCConfiguration* conf = CCConfiguration::sharedConfiguration();
    conf->retain();
    CCTextureCache* textures = CCTextureCache::sharedTextureCache();
    textures->retain();
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->retain();

    // A program made current through the state cache, then switched away from behind its back.
    CCGLProgram* own =
        linkedProgram("attribute vec4 a_position;\nvoid main() { gl_Position = a_position; }\n");
    ccGLUseProgram(own->getProgram());
    glUseProgram(0);

    director->end();
    m_clock.advance(16667);
    director->mainLoop();
    EXPECT_EQ(log, (EventLog{"view.end"}));
    EXPECT_EQ(builtIn->retainCount(), 1u);
    EXPECT_EQ(conf->retainCount(), 1u);
    EXPECT_EQ(textures->retainCount(), 1u);
    EXPECT_EQ(frames->retainCount(), 1u);
    EXPECT_NE(CCTextureCache::sharedTextureCache(), textures);

    // The cache no longer believes the program is current, so using it reaches GL.
    ccGLUseProgram(own->getProgram());
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), own->getProgram());

    own->release();
    builtIn->release();
    conf->release();
    textures->release();
    frames->release();
    CCTextureCache::purgeSharedTextureCache();
}

TEST_F(DirectorTest, StartingSetsTheTexturesDefaultFormat)
{
    CCDirector::sharedDirector()->end();
    tick();
    CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA4444);
    CCDirector::sharedDirector();
    EXPECT_EQ(CCTexture2D::defaultAlphaPixelFormat(), kCCTexture2DPixelFormat_RGBA8888);
}

}  // namespace
