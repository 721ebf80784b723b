#pragma once

#include <initializer_list>

// The HUD pieces sit on screens that do not list their images, so they load what they draw
// themselves (a cached image costs nothing); a missing one draws an empty sprite.
void loadHudImages(std::initializer_list<const char*> names);
