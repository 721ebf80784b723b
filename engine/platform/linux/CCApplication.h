#pragma once

#include "core/CCApplicationProtocol.h"

// The engine's application object; the game's delegate derives from it and exists once, from
// its construction to its destruction.
class CCApplication : public CCApplicationProtocol
{
public:
    CCApplication();
    ~CCApplication() override;
    CCApplication(const CCApplication&) = delete;
    CCApplication& operator=(const CCApplication&) = delete;

    // The application, from its construction to its destruction; null otherwise.
    static CCApplication* sharedApplication();

    // Lets the delegate build the first scene and, when it succeeds, starts the main loop.
    // Returns 0 in every case.
    int run();

    void setAnimationInterval(double interval) override;
    // The first preferred language; English when it is none of the known ones.
    ccLanguageType getCurrentLanguage() override;
    TargetPlatform getTargetPlatform() override;
};
