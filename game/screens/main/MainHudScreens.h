#pragma once

// The HUD pieces that other screens reach by name: the broadcast banner, the function buttons
// (value: touch priority) and the chat line (0, null). The nodes come unplaced: the caller sets
// their size and position and adds them.
void registerMainHudScreens();
