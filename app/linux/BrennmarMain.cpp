#include "BrennmarMain.h"

#include "AppController.h"
#include "framework/AppDelegate.h"
#include "framework/StartupPhase.h"
#include "platform/linux/CCQuitSignal.h"
#include "screens/main/GameHooks.h"

int brennmarMain(const std::function<void()>& afterEachFrame)
{
    StartupPhase::mark("process started");
    // A quit asked for while the game starts ends it cleanly once its loop runs.
    CCQuitSignal::catchSignals();
    // The game sets itself up before the window exists, as it would from a static object, but
    // from here, so that its start-up runs in order and can be tested. The facade it makes takes
    // the game's push decoder at once, so the framework's hooks come first.
    installFrameworkHooks();
    setSessionRelease(releaseSession);
    AppDelegate app;
    AppController controller;
    if (!controller.applicationDidFinishLaunching()) return 1;
    controller.run(afterEachFrame);
    controller.teardown();
    return 0;
}
