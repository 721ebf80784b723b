#pragma once

#include "scene/CCLayer.h"

// The first screen: for now the game's name on a dark background.
class StartLayer : public CCLayer
{
public:
    // The layer, initialised and already in a scene of its own (its parent), which the caller
    // runs. Autoreleased; the scene holds it.
    static StartLayer* create();

    bool init() override;

    // The game's name as the title shows it.
    static constexpr const char* kTitle = "Brennmar";
    static constexpr float kTitleFontSize = 64.0f;
};
