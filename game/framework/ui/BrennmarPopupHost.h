#pragma once

#include "framework/net/MIMainLayer.h"

// A main layer that the game's popups report to: the screens' main layer derives from it, so
// the popups reach it without knowing the screens.
class BrennmarPopupHost : public MIMainLayer
{
public:
    // A popup has finished appearing.
    virtual void onPopupShown() = 0;
    // The last open popup starts closing.
    virtual void onAllPopupsClosed() = 0;
    // After the closing animation of the last open popup.
    virtual void showLayerFeatureTip() = 0;
};
