#pragma once

// The casino's screens that other areas open by name: "MyCityCasinoSelectMultiPopupLayer" (value
// the building id, object null), the casino building's popup.
void registerCasinoScreens();
