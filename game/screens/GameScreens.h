#pragma once

// The one launch list: every screen area makes its screens reachable from the others by name.
// The application calls it at launch; screen tests call it as the application does and undo it
// when they end.
void registerGameScreens();
// Every registration of registerGameScreens taken out again.
void unregisterGameScreens();
