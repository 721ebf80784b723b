#pragma once

#include <functional>
#include <string>

#include "framework/DesktopPlatformServices.h"
#include "framework/MainThreadQueue.h"
#include "framework/PushClient.h"
#include "framework/ShareClient.h"
#include "platform/linux/CCAppLifecycle.h"

class EAGLView;

// The application shell: it builds the window and the GL view, runs the engine's application
// (the AppDelegate, which must exist first), wires the outside clients and turns the window's
// life-cycle events into the game's. Main thread only; one at a time.
class AppController : public CCAppLifecycleListener
{
public:
    static constexpr int kWindowWidth = 960;
    static constexpr int kWindowHeight = 640;
    // Remote notification types: badge, sound and alert.
    static constexpr int kNotificationTypes = 7;
    // Landscape, for the channel platform.
    static constexpr int kScreenOrientation = 24;
    static constexpr int kAssistivePosition = 6;
    static constexpr const char* kAppScheme = "QXPlatformSDK4.0";

    // The AppDelegate, and with it the game's facade, exists already: the clients keep their files
    // in its writable folder.
    AppController();
    ~AppController() override;
    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    // The window, the GL view, the engine and the outside clients; false when no window with an
    // OpenGL ES context can be made.
    bool applicationDidFinishLaunching();
    // One refresh of the run loop (events, then the frame when due), then the work handed to
    // the main thread.
    void frame();
    // Frames until the application is told to quit; afterEachFrame, when given, after each one.
    void run(const std::function<void()>& afterEachFrame = nullptr);
    // Ends the director and takes the view down. Also done on destruction.
    void teardown();
    bool isQuitting() const { return m_quitting; }

    void applicationWillResignActive() override;
    void applicationDidBecomeActive() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationWillTerminate() override;

    // The push client has its registration id: the profile takes it.
    void networkDidSetupNotification();
    void networkDidLoginNotification();

    EAGLView* getView() { return m_view; }
    PushClient& getPushClient() { return m_push; }
    ShareClient& getShareClient() { return m_share; }
    // What the platform bridge reaches while the application runs.
    DesktopPlatformServices& getPlatformServices() { return m_platform; }
    MainThreadQueue& getMainThreadQueue() { return m_queue; }
    // The application icon's badge number.
    int getApplicationIconBadgeNumber() const { return m_iconBadge; }

private:
    void storePushRegistrationId();

    MainThreadQueue m_queue;
    PushClient m_push;
    ShareClient m_share;
    DesktopPlatformServices m_platform;
    EAGLView* m_view = nullptr;
    int m_iconBadge = 0;
    bool m_launched = false;
    bool m_quitting = false;
};
