#include "AppController.h"
#include "framework/AppDelegate.h"

int main(int /*argc*/, char** /*argv*/)
{
    // The game sets itself up before the window exists, as it would from a static object, but
    // from here, so that its start-up runs in order and can be tested.
    AppDelegate app;
    AppController controller;
    if (!controller.applicationDidFinishLaunching()) return 1;
    controller.run();
    controller.teardown();
    return 0;
}
