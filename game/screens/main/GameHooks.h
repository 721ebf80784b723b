#pragma once

#include <cstdint>

class MIPopupLayer;
class ShopGroup;

// The game's answers to the hooks of the framework's widgets and platform bridge: what a cost line
// reads of the player and the shop, how a reward is shown, what the rename popup checks, sends
// and prompts, and what follows a platform login. The application installs them at launch and removes
// them at teardown; tests that need them do the same.
void installGameHooks();
// Every hook back to empty.
void removeGameHooks();
// The part of them the framework reads on its own: the string table, the limits on names and
// the push decoder.
void installFrameworkHooks();
void removeFrameworkHooks();

// The application's teardown hook: releases the current player, blackjack round and level fight.
void releaseSession();

// The purchase popup of one shop group (use-now flag) from the screen seam "PurchasePopupLayer"
// (value the use-now flag, object the group); null shows nothing.
MIPopupLayer* createPurchasePopup(ShopGroup* group, int32_t useNow);
