#pragma once

// Registers with the screen seams the city screens other areas reach by class name:
// node "MyCityForegroundLayer" (the city's HUD; object the city layer, which it covers and joins;
// without one it is laid out for the current main layer's size and not added),
// popups "BuildingLevelUpPopupLayer" (value a building id; for a research -1 and the player's
// ResearchData as object), "SpeedUpPopupLayer" (value a building id or -1, object the
// PendingOrder) and "MyCityStrongholdPopupLayer" (value and object unused).
void registerCityPopupScreens();
