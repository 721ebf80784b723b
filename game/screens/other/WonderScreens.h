#pragma once

// Registers the noble-title and wonder popups with ScreenSeams.
void registerWonderScreens();
