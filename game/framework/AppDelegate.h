#pragma once

#include <functional>

#include "platform/linux/CCApplication.h"

class CCArray;
class MICanLoad;
class MILayer;

// The data caches the loading screen loads one after another, in the order they were added.
// Created on first use; the application's teardown releases it.
CCArray* getDataLoaders();
// Appends the loader and takes over the caller's reference: its count is the same afterwards.
void addDataLoader(MICanLoad* loader);

// Makes the start screen (autoreleased): the first one of a run already in a scene of its own,
// later ones bare for MI::replaceMainLayer. The application registers it before launch; until
// then "not built yet: StartLayer" is logged and null returned. Null puts that back.
using StartLayerFactory = std::function<MILayer*()>;
void setStartLayerFactory(StartLayerFactory factory);
MILayer* createStartLayer();

// Releases what the game above the framework keeps for the run: the current player, the card
// round, the fight. The application's teardown runs it once, after the settings, and forgets it;
// set before the application ends.
using SessionRelease = std::function<void()>;
void setSessionRelease(SessionRelease release);

// The game as the engine's application. Constructing it sets up the game before any window
// exists: the facade, the settings and the search paths. Exactly one lives at a time.
class AppDelegate : public CCApplication
{
public:
    AppDelegate();
    ~AppDelegate() override;

    // Gives the director the GL view and runs the start screen's scene at 60 frames a second.
    bool applicationDidFinishLaunching() override;
    // Stops drawing and pauses the music.
    void applicationDidEnterBackground() override;
    // Draws again and resumes the music unless it is muted in the settings.
    void applicationWillEnterForeground() override;
};
