#pragma once

// The HUD pieces that other screens reach by name: the broadcast banner and the function buttons
// (value: touch priority). The buttons come unplaced: the caller sets their size and position and
// adds them.
void registerMainHudScreens();
