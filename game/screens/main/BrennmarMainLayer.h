#pragma once

#include <cstdint>

#include "framework/net/MIMainLayer.h"

// Base of every full-screen main layer of the game. For now only the hooks through which the
// game's popups report to the screen below them.
class BrennmarMainLayer : public MIMainLayer
{
public:
    BrennmarMainLayer() = default;
    ~BrennmarMainLayer() override = default;

    // A popup has finished appearing.
    virtual void onPopupShown();
    // The last open popup starts closing.
    virtual void onAllPopupsClosed();
    // After the closing animation of the last open popup: the guide tip triggered for this
    // layer's tag. Nothing yet: the feature-unlock data and the tip overlay do not exist.
    virtual void showLayerFeatureTip();
    // Tells the player that the property or item is missing. Logged only until the prompt's
    // screens exist.
    virtual void showNotEnoughPrompt(int32_t id);
};
