#pragma once

// Registers with the screen seams the city screens other areas reach by class name:
// piece "MyCityForegroundLayer" (the city's HUD, covering its parent, the city layer, whatever the
// rectangle),
// popups "BuildingLevelUpPopupLayer" (value a building id; for a research -1 and the player's
// ResearchData as object), "SpeedUpPopupLayer" (value a building id or -1, object the
// PendingOrder) and "MyCityStrongholdPopupLayer" (value and object unused).
void registerCityPopupScreens();
