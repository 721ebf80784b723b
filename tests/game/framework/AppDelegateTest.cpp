/*
 * Runs the application object through start-up, its first frames and teardown, and checks the
 * global state it sets up and takes down again. Each test gets temporary user and resource folders
 * from the fixture, and most build an AppDelegate in a scope of its own so that its destructor can
 * be observed too. Start-up reads the locale and config.xml while the object is constructed, so
 * the environment and files must be ready before that. The last two tests also need a real OpenGL
 * ES window.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine.h"
#include "framework/AppDelegate.h"
#include "framework/Config.h"
#include "framework/MI.h"
#include "framework/MICanLoad.h"
#include "framework/MIResource.h"
#include "framework/Profile.h"
#include "framework/ui/MILayer.h"
#include "game/framework/FrameworkTestSupport.h"
#include "game/framework/ScopedNotifyDecoder.h"
#include "model/Player.h"
#include "model/campaign/LevelCombatData.h"
#include "model/casino/Blackjack.h"
#include "screens/main/GameHooks.h"
#include "support/GLTestContext.h"
#include "support/PlayerHero.h"

namespace {

// Drawn last: reads a row of pixels through the middle of the window before it is presented.
class RowProbe : public CCNode
{
public:
    // y counts from the bottom of the window, as glReadPixels does.
    RowProbe(int y, int width) : m_y(y), m_width(width) {}

    void draw() override
    {
        ++draws;
        // The row needs its full width before the read, because glReadPixels writes straight into
        // it without knowing its size.
        row.assign(static_cast<size_t>(m_width), GLPixel{});
        // The sprites visited before the probe may still be queued as one draw.
        CCQuadQueue::flush();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, m_y, m_width, 1, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
    }

    int draws = 0;
    std::vector<GLPixel> row;

private:
    int m_y;
    int m_width;
};

// The application's start screen as far as this test needs one: white text in the middle of a
// scene of its own.
class TitleLayer : public MILayer
{
public:
    // The layer is returned but its scene is what gets shown; the scene holds the layer as a
    // child, so both stay alive together.
    static MILayer* createInScene()
    {
        auto* layer = new TitleLayer();
        layer->init();
        layer->autorelease();
        CCScene* scene = CCScene::create();
        scene->addChild(layer);
        const CCSize size = CCDirector::sharedDirector()->getWinSize();
        CCLabelTTF* title = CCLabelTTF::create("Brennmar", "DejaVu Sans", 64);
        title->setPosition(CCPoint(size.width / 2, size.height / 2));
        layer->addChild(title);
        return layer;
    }
};

// A loader without data of its own; the test that uses it looks only at its reference count and
// its place in the list.
class CountedLoader : public CCObject, public MICanLoad
{
public:
    int load() override { return 1; }
    void unload() override {}
};

// A new user's folders with a resource bundle holding a config, a common file and its
// traditional-Chinese copy.
class AppDelegateTest : public testing::Test
{
protected:
    AppDelegateTest()
    {
        folders.resources.write("config.xml",
                                "<config update_server_ip=\"192.168.1.20\" update_server_port=\"8001\"/>");
        // Each copy holds the name of its folder, and common.txt exists in the root alone, so a
        // lookup shows whether the language folder was preferred or skipped.
        folders.resources.write("greeting.txt", "root");
        folders.resources.write("tw/greeting.txt", "tw");
        folders.resources.write("cn/greeting.txt", "cn");
        folders.resources.write("common.txt", "common");
    }

    // The pool is emptied here, before the folders and the decoder go, since members are destroyed
    // after this body.
    ~AppDelegateTest() override { CCPoolManager::sharedPoolManager()->pop(); }

    static std::string found(const char* name)
    {
        return CCFileUtils::sharedFileUtils()->fullPathForFilename(name);
    }

    ScopedNotifyDecoder decoder;
    GameFolders folders;
};

TEST_F(AppDelegateTest, StartUpInstallsTheFacadeThenSettingsThenTheLanguageFolder)
{
    // Set before the application exists, because the constructor picks the language from it.
    ScopedLocale locale("zh-Hant");
    {
        AppDelegate app;
        EXPECT_EQ(CCApplication::sharedApplication(), &app);
        ASSERT_NE(MI::sharedMI(), nullptr);
        EXPECT_NE(MIResource::loadedList(), nullptr);
        EXPECT_NE(getDataLoaders(), nullptr);
        EXPECT_STREQ(Config::sharedConfig()->getUpdateServerIp()->getCString(), "192.168.1.20");
        EXPECT_EQ(Config::sharedConfig()->getUpdateServerPort(), 8001);
        EXPECT_EQ(Profile::sharedProfile()->getLanguage(), 1);
        EXPECT_EQ(Profile::sharedProfile()->getLoginType(), 20);

        // Writable folder, language folder, writable folder, resources.
        const std::string writable = folders.writable();
        EXPECT_EQ(CCFileUtils::sharedFileUtils()->getSearchPaths(),
                  (std::vector<std::string>{writable, "tw/", writable, ""}));
        EXPECT_EQ(found("greeting.txt"), folders.resourceRoot() + "tw/greeting.txt");
        EXPECT_EQ(found("common.txt"), folders.resourceRoot() + "common.txt");
        // Downloads come before the language's copy.
        folders.home.write("data/brennmar/greeting.txt", "downloaded");
        // greeting.txt was looked up a moment ago, and the remembered path would hide the new
        // download.
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
        EXPECT_EQ(found("greeting.txt"), writable + "greeting.txt");
    }
    // The inner scope has ended, so the destructor must have cleared each of these globals.
    EXPECT_EQ(MI::sharedMI(), nullptr);
    EXPECT_EQ(MIResource::loadedList(), nullptr);
    EXPECT_EQ(CCApplication::sharedApplication(), nullptr);
}

TEST_F(AppDelegateTest, EachLanguageReadsItsFolder)
{
    // English has no folder of its own here and falls back to the file in the root.
    const std::pair<const char*, const char*> cases[] = {
        {"zh_CN.UTF-8", "cn/greeting.txt"}, {"zh_TW.UTF-8", "tw/greeting.txt"}, {"en_US.UTF-8", "greeting.txt"}};
    for (const auto& [localeName, file] : cases) {
        SCOPED_TRACE(localeName);
        // Declared before the application, so the application is gone before the old environment
        // comes back.
        ScopedLocale locale(localeName);
        AppDelegate app;
        EXPECT_EQ(found("greeting.txt"), folders.resourceRoot() + file);
    }
}

TEST_F(AppDelegateTest, AMissingOrBrokenConfigIsLoggedAndStartUpGoesOn)
{
    // Three ways to fail: no file, XML that breaks off inside an attribute, and sound XML without
    // the attributes.
    const char* const configs[] = {nullptr, "<config update_server_ip=", "<config/>"};
    for (const char* config : configs) {
        SCOPED_TRACE(config != nullptr ? config : "(no file)");
        if (config != nullptr) {
            folders.resources.write("config.xml", config);
        } else {
            std::remove(folders.resources.file("config.xml").c_str());
        }
        // Capturing starts before the application is built, since the message is printed during
        // construction.
        testing::internal::CaptureStdout();
        {
            AppDelegate app;
            EXPECT_NE(MI::sharedMI(), nullptr);
            EXPECT_EQ(Profile::sharedProfile()->getLoginType(), 20);
        }
        EXPECT_NE(testing::internal::GetCapturedStdout().find("Engine: Config failed to init"), std::string::npos);
    }
}

TEST_F(AppDelegateTest, DataLoadersKeepTheCallersReferenceCount)
{
    AppDelegate app;
    auto* fresh = new CountedLoader();
    addDataLoader(fresh);
    // The list now owns the single reference, so the test must not release this loader.
    EXPECT_EQ(fresh->retainCount(), 1u);

    auto* shared = new CountedLoader();
    // The extra reference is the test's own. The count stays at 2 after adding: one for the list
    // and one for the test, which is given back at the end.
    shared->retain();
    addDataLoader(shared);
    EXPECT_EQ(shared->retainCount(), 2u);

    // Exactly two entries in the order they were added, so start-up itself puts no loader in the
    // list.
    ASSERT_EQ(getDataLoaders()->count(), 2u);
    EXPECT_EQ(getDataLoaders()->objectAtIndex(0), fresh);
    EXPECT_EQ(getDataLoaders()->objectAtIndex(1), shared);
    shared->release();
}

TEST_F(AppDelegateTest, TheTeardownReleasesTheGamesPlayerCardRoundAndFightAfterTheFacadeOnlyOnce)
{
    // Each object is created, handed to its shared slot and then released, which leaves the slot
    // as the only owner. The teardown can then free it by clearing the slot.
    const auto startSession = [] {
        Player* player = Player::create();
        Player::setSharedPlayer(player);
        giveHero(player);
        player->release();
        Blackjack* round = Blackjack::create();
        Blackjack::setSharedBlackjack(round);
        round->release();
        LevelCombatData* fight = LevelCombatData::create(nullptr, 0);
        LevelCombatData::setSharedLevelCombatData(fight);
        fight->release();
    };
    startSession();
    bool facadeWentFirst = false;
    // The application's destructor calls this. It notes whether the facade was already gone and
    // only then drops the session.
    setSessionRelease([&facadeWentFirst] {
        facadeWentFirst = MI::sharedMI() == nullptr;
        releaseSession();
    });
    {
        // Built and destroyed at once; only the teardown matters.
        AppDelegate app;
    }
    EXPECT_TRUE(facadeWentFirst);
    EXPECT_EQ(Player::sharedPlayer(), nullptr);
    EXPECT_EQ(Blackjack::sharedBlackjack(), nullptr);
    EXPECT_EQ(LevelCombatData::sharedLevelCombatData(), nullptr);

    // A later application in the same process was not handed the release.
    startSession();
    {
        AppDelegate app;
    }
    EXPECT_NE(Player::sharedPlayer(), nullptr);
    EXPECT_NE(Blackjack::sharedBlackjack(), nullptr);
    // The second teardown left the session alone, so the test clears it to keep it out of later
    // tests.
    releaseSession();
}

TEST_F(AppDelegateTest, TheFirstFrameShowsTheStartScene)
{
    constexpr int kWidth = 960;
    constexpr int kHeight = 640;
    AppDelegate app;
    setStartLayerFactory(TitleLayer::createInScene);
    EAGLView* view = EAGLView::viewWithFrame(CCRect(0, 0, kWidth, kHeight), kEAGLColorFormatRGBA8,
                                             GL_DEPTH_COMPONENT16, false, nullptr, false, 0);
    ASSERT_NE(view, nullptr) << "no OpenGL ES window";
    // Keeps the view alive through the whole run; the matching release is the last line of the
    // test.
    view->retain();
    EXPECT_EQ(app.run(), 0);

    // The scene starts with the first frame.
    CCDirector* director = CCDirector::sharedDirector();
    director->mainLoop();
    CCScene* scene = director->getRunningScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildren()->count(), 1u);
    auto* layer = dynamic_cast<TitleLayer*>(static_cast<CCNode*>(scene->getChildren()->objectAtIndex(0)));
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_EQ(CCDirectorCaller::sharedDirectorCaller()->getInterval(), 1);

    auto* probe = new RowProbe(kHeight / 2, kWidth);
    // The highest z-order draws the probe after the title. The scene keeps it alive once the
    // test's reference is released, so its row can still be read below.
    scene->addChild(probe, INT_MAX);
    probe->release();
    director->mainLoop();
    ASSERT_EQ(probe->draws, 1);

    // White title text in the middle, black at the edges.
    int lit = 0;
    for (int x = 0; x < kWidth; ++x) {
        const GLPixel& pixel = probe->row[static_cast<size_t>(x)];
        // The threshold of 200 skips the grey pixels of smoothed letter edges. Lit pixels must lie
        // between x = 240 and x = 720, the middle half of the 960 wide window.
        if (pixel.r > 200 && pixel.g > 200 && pixel.b > 200) {
            ++lit;
            EXPECT_GT(x, kWidth / 4);
            EXPECT_LT(x, kWidth * 3 / 4);
        }
    }
    EXPECT_GT(lit, 10);
    EXPECT_EQ(probe->row[0], (GLPixel{0, 0, 0, 255}));
    EXPECT_EQ(probe->row[kWidth - 1], (GLPixel{0, 0, 0, 255}));

    // end() only marks the director; the next mainLoop() does the actual shutdown. The factory is
    // reset afterwards because it is global and would outlast the test.
    director->end();
    director->mainLoop();
    CCPoolManager::sharedPoolManager()->pop();
    setStartLayerFactory(nullptr);
    view->release();
}

// The engine's GL view outlives every window; asked for while one window is up (as an edit box
// laid out off screen asks), it still takes the size of the next window, so that window's first
// frame fills it.
TEST_F(AppDelegateTest, TheGLViewTakesTheSizeOfEachNewWindow)
{
    // The second size is the real check: a GL view that kept the size it was first given would
    // still report 96 x 64 for the 320 x 200 window.
    for (const CCSize size : {CCSize(96, 64), CCSize(320, 200)}) {
        EAGLView* view = EAGLView::viewWithFrame(CCRect(0, 0, size.width, size.height), kEAGLColorFormatRGBA8,
                                                 GL_DEPTH_COMPONENT16, false, nullptr, false, 0);
        ASSERT_NE(view, nullptr) << "no OpenGL ES window";
        view->retain();
        const CCSize frame = CCEGLView::sharedOpenGLView()->getFrameSize();
        EXPECT_FLOAT_EQ(frame.width, size.width);
        EXPECT_FLOAT_EQ(frame.height, size.height);
        view->release();
    }
}

}  // namespace
