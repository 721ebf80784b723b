#pragma once

// Puts the start-up screens behind their seams: the welcome popup of later start screens, and
// by class name "SelectIDLayer" (0, null), "SelectServerLayer" (the mode, null: 0 pick the
// welcome popup's server, 1 e-mail login, 2 Facebook, 3 register), "LoginNewIDLayer" (0, the
// ServerInfo) and "AppNewFeaturePopupLayer" (0, null). Also the game login that follows a
// channel-platform login.
void registerStartScreens();
