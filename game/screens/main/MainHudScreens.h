#pragma once

// The HUD pieces that other screens reach by name: the broadcast banner and the function buttons,
// a piece made in the caller's place at its touch priority.
void registerMainHudScreens();
