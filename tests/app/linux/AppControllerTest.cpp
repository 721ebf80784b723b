/*
 * Drives the application in one process, from launch through frames and window events to teardown,
 * and checks what reaches the view, the platform client, the profile and the music. The fixture
 * prepares the folders, hooks, delegate and controller; a test then calls launch() before it
 * counts frames, because launch() also hangs the frame counter in the running scene. Events go
 * straight into the event pump and frames are run by hand, so the tests decide when each happens.
 * Settings in CCUserDefault outlive a test, which is why the destructor puts the mute key back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "AppController.h"
#include "engine.h"
#include "framework/AppDelegate.h"
#include "framework/MI.h"
#include "framework/PlatformBridge.h"
#include "framework/Profile.h"
#include "framework/QXPlatform.h"
#include "game/framework/FrameworkTestSupport.h"
#include "screens/main/GameHooks.h"
#include "support/AudioFixtures.h"

using namespace AudioFixtures;

namespace {

// Counts the frames drawn.
class FrameCounter : public CCNode
{
public:
    void draw() override { ++draws; }
    int draws = 0;
};

// The application launched as main launches it, over a new user's folders, with sound mixed on a
// loopback device.
class AppControllerTest : public LoopbackAudioTest
{
protected:
    AppControllerTest()
    {
        folders.resources.write("music/theme.wav", wave(1, 22050, 16, rampPcm(2205, 1, 16)));
        installFrameworkHooks();
        app = std::make_unique<AppDelegate>();
        controller = std::make_unique<AppController>();
    }

    ~AppControllerTest() override
    {
        // Taken down in the reverse order of the constructor: the controller goes before the
        // delegate, and the hooks stay until both are gone.
        controller.reset();
        app.reset();
        removeFrameworkHooks();
        // The store lives for the whole run: leave the key as a new user has it.
        CCUserDefault::sharedUserDefault()->setBoolForKey("is_music_mute", false);
    }

    // Returns void because the ASSERT macros of GoogleTest can only be used in such functions.
    void launch()
    {
        ASSERT_TRUE(controller->applicationDidFinishLaunching()) << "no OpenGL ES window";
        CCDirector* director = CCDirector::sharedDirector();
        // The director swaps in a queued scene during mainLoop(), so one pass has to come before
        // getRunningScene().
        director->mainLoop();
        counter = new FrameCounter();
        // The highest z-order puts the counter after its siblings in the drawing order.
        director->getRunningScene()->addChild(counter, INT_MAX);
        // addChild() retains the node, so this gives up the reference from new; the scene then
        // keeps the counter alive and the member only points at it.
        counter->release();
    }

    static void send(CCPlatformEventType type, bool focused = true)
    {
        CCPlatformEvent event;
        event.type = type;
        event.focused = focused;
        CCEventPump::sharedEventPump()->dispatch(event);
    }

    // One frame of the director, as the display link gives it.
    int drawsAfterAFrame()
    {
        CCDirector::sharedDirector()->mainLoop();
        return counter->draws;
    }

    static bool musicPlaying() { return SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying(); }

    GameFolders folders;
    std::unique_ptr<AppDelegate> app;
    std::unique_ptr<AppController> controller;
    FrameCounter* counter = nullptr;
};

TEST_F(AppControllerTest, LaunchOpensTheWindowAndWiresTheOutsideClients)
{
    // Capturing starts before launch(), as the lines looked for are written during it.
    testing::internal::CaptureStdout();
    launch();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Engine: brennmar started"), std::string::npos);
    // The log must not contain the app key that the platform is found to hold further down.
    EXPECT_EQ(log.find("00000000"), std::string::npos);
    ASSERT_NE(controller->getView(), nullptr);
    EXPECT_EQ(controller->getView()->getWidth(), AppController::kWindowWidth);
    EXPECT_EQ(controller->getView()->getHeight(), AppController::kWindowHeight);
    EXPECT_EQ(controller->getView()->depthFormat(), static_cast<GLuint>(GL_DEPTH_COMPONENT16));

    EXPECT_EQ(controller->getPushClient().getRegisteredTypes(), 7);
    EXPECT_EQ(controller->getShareClient().getRegisteredAppId(), "0");
    QXPlatform* platform = QXPlatform::defaultQXPlatform();
    // The whole list is compared in order, so a call that is added, dropped or moved past
    // submitInit fails the test.
    EXPECT_EQ(platform->getCalls(),
              (std::vector<std::string>{"setAppId", "setAppKey", "setMerchantId", "setServerId",
                                        "setQXScreenOrientation", "submitInit", "setAssistivePosition",
                                        "setAppScheme"}));
    EXPECT_EQ(platform->getAppKey(), "00000000");
    EXPECT_EQ(platform->getScreenOrientation(), 24);
    EXPECT_EQ(platform->getAssistivePosition(), 6);
    EXPECT_EQ(platform->getAppScheme(), "QXPlatformSDK4.0");

    // The registration id reaches the profile shortly after launch, and stays the same.
    EXPECT_STREQ(Profile::sharedProfile()->getPushRegistrationId()->getCString(), "");
    controller->frame();
    const std::string id = controller->getPushClient().getRegistrationId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(Profile::sharedProfile()->getPushRegistrationId()->getCString(), id);
    // The stored file ends in a newline, which makes 33 bytes for an id of 32 characters.
    EXPECT_EQ(TemporaryFolder::read(folders.writable() + "push_registration_id"), id + "\n");
}

TEST_F(AppControllerTest, TheDesktopPlatformServesTheBridgeFromLaunchToTeardown)
{
    EXPECT_EQ(platformGetServices(), nullptr);
    launch();
    ASSERT_EQ(platformGetServices(), &controller->getPlatformServices());

    // A platform login is answered on a later frame, into the profile.
    platformLogin();
    EXPECT_EQ(Profile::sharedProfile()->getPlatformToken(), nullptr);
    controller->frame();
    ASSERT_NE(Profile::sharedProfile()->getPlatformToken(), nullptr);
    EXPECT_EQ(std::string(Profile::sharedProfile()->getPlatformToken()->getCString()).size(), 32u);
    EXPECT_TRUE(TemporaryFolder::exists(folders.writable() + DesktopPlatformServices::kAccountsFile));

    platformPayOrder(6.0f, "Gold Pack", "", "extra");
    // The order is there at once, with no frame run in between, unlike the login.
    ASSERT_EQ(controller->getPlatformServices().getOrders().size(), 1u);
    EXPECT_EQ(controller->getPlatformServices().getOrders()[0].productName, "Gold Pack");

    controller->teardown();
    EXPECT_EQ(platformGetServices(), nullptr);
    // With the services gone from the bridge, a further payment must not reach them; the
    // controller itself still exists, so its list can be read and still holds one order.
    platformPayOrder(6.0f, "Gold Pack", "", "extra");
    EXPECT_EQ(controller->getPlatformServices().getOrders().size(), 1u);
}

TEST_F(AppControllerTest, MinimiseStopsTheAnimationAndPausesTheMusic)
{
    launch();
    MI::sharedMI()->setBackgroundMusicPaused(false);
    MI::sharedMI()->playBackgroundMusic("music/theme.wav", true);
    ASSERT_TRUE(musicPlaying());
    // The counter was added after the frame that launch() ran, so this is the first frame it sees
    // and the count goes from 0 to 1.
    int draws = drawsAfterAFrame();
    EXPECT_EQ(draws, 1);

    send(CCPlatformEventType::WindowMinimized);
    EXPECT_FALSE(musicPlaying());
    // The main loop is run again while minimised, and the count has to stay at 1.
    EXPECT_EQ(drawsAfterAFrame(), draws);

    // Back with music muted: drawing again, the music still paused.
    Profile::sharedProfile()->setMusicMute(true);
    // Set to 3 so that the 0 expected after the window is restored shows that restoring cleared
    // it.
    controller->getPushClient().setBadge(3);
    send(CCPlatformEventType::WindowRestored, true);
    EXPECT_EQ(controller->getPushClient().getBadge(), 0);
    EXPECT_EQ(controller->getApplicationIconBadgeNumber(), 0);
    EXPECT_FALSE(musicPlaying());
    EXPECT_GT(drawsAfterAFrame(), draws);

    // The same round with the mute taken off while minimised: now restoring must start the music
    // again, so it was the mute that held it back before.
    send(CCPlatformEventType::WindowMinimized);
    Profile::sharedProfile()->setMusicMute(false);
    send(CCPlatformEventType::WindowRestored, true);
    EXPECT_TRUE(musicPlaying());
}

TEST_F(AppControllerTest, FocusPausesTheDirectorAndQuitEndsTheLoop)
{
    launch();
    CCDirector* director = CCDirector::sharedDirector();
    send(CCPlatformEventType::WindowFocusLost, false);
    EXPECT_TRUE(director->isPaused());
    send(CCPlatformEventType::WindowFocusGained, true);
    EXPECT_FALSE(director->isPaused());

    EXPECT_FALSE(controller->isQuitting());
    send(CCPlatformEventType::Quit);
    EXPECT_TRUE(controller->isQuitting());
    // Called only after Quit was dispatched: the test gets past this line only if run() returns
    // for a controller that is already quitting.
    controller->run();
    controller->teardown();
    // The fixture's destructor later destroys this controller after its teardown, so both have to
    // work one after the other.
    EXPECT_EQ(controller->getView(), nullptr);
    EXPECT_EQ(EAGLView::sharedEGLView(), nullptr);
}

TEST_F(AppControllerTest, ChannelIdentifiersComeFromTheUsersConfiguration)
{
    // Written before launch(), during which the identifiers are handed to the clients. In the
    // first test, which writes no such file, the share client gets "0" instead of the id given
    // here.
    folders.home.write("config/brennmar/channel.conf", "app_id=1207\napp_key=Ab3dEf9h\nshare_app_id=wx77\n");
    testing::internal::CaptureStdout();
    launch();
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("Ab3dEf9h"), std::string::npos);
    EXPECT_EQ(QXPlatform::defaultQXPlatform()->getAppId(), "1207");
    EXPECT_EQ(QXPlatform::defaultQXPlatform()->getAppKey(), "Ab3dEf9h");
    EXPECT_EQ(controller->getShareClient().getRegisteredAppId(), "wx77");
}

}  // namespace
