#pragma once

#include "scene/menus/CCMenuItemSprite.h"

// The image-file flavour of the sprite item; the game's subclass brings its own creation.
class CCMenuItemImage : public CCMenuItemSprite
{
public:
    CCMenuItemImage() = default;
};
