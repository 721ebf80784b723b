#pragma once

// Makes the social screen pieces reachable from other areas. Each node is built at a default
// size; the caller positions it and adds it.
// - "PlayerSprite": value unused, object the Player shown (null: a hidden card).
// - "ReconUnitSprite": value the troop count shown when the object is a Troop (with a
//   TroopMarchUnit as object the count is the unit's), object the troop data or null (an empty
//   cell).
// - "MailReconResultSprite": value the font size in points (12 when 0 or less), object the
//   scouting report mail (MailReconResult).
// - "MailListPopupLayer": object the mail list reply that opens it (its first page and counts).
// - "MailWritePopupLayer": value the mode (0 new, 1 alliance), object the recipient or null.
// - "ContactPopupLayer": object the friends to list.
void registerSocialScreens();
