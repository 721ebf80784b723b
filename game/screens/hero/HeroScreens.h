#pragma once

// Makes the hero screens reachable from other areas:
// - piece "HeroSprite": the hero badge in the caller's place; value and object unused.
// - the level-up popup seam.
// - popup "PlayerPopupLayer": the player's sheet; value and object unused.
// - popup "PlayerInPrisonPopupLayer": object the captor (a Player summary).
// - popup "InventoryPopupLayer": value the mode (1 gem embedding), object the GearGemEmbedParam
//   of the slot to embed into (without it, the inventory).
// - popup "GearPopupLayer": object a CCArray of CCInteger gear types (6 all), the first selected;
//   a single type hides the tabs.
// - popup "GearForgePopupLayer": value and object unused.
void registerHeroScreens();
