#pragma once

// Makes the social screen pieces reachable from other areas. The pieces are made in place
// (ScreenSeams::createPiece):
// - "PlayerSprite": value unused, object the Player shown (null: a hidden card).
// - "ReconUnitSprite": value 1 to show the owner's name line, object the TroopMarchUnit or null (an
//   empty cell); a TroopCell, so its placer swaps the group and recolours it.
// - "MailListPopupLayer": object the mail list reply that opens it (its first page and counts).
// - "MailWritePopupLayer": value the mode (0 new, 1 alliance), object the recipient or null.
// - "ContactPopupLayer": object the friends to list.
void registerSocialScreens();
