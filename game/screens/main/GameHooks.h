#pragma once

#include <cstdint>
#include <functional>

class MIPopupLayer;
class ShopGroup;

// The game's answers to the hooks of the framework's widgets and platform bridge: what a cost line
// reads of the player and the shop, how a reward is shown, what the rename popup checks and
// prompts, and what follows a platform login. The application installs them at launch and removes
// them at teardown; tests that need them do the same.
void installGameHooks();
// Every hook back to empty.
void removeGameHooks();

// Makes the purchase popup of one shop group (use-now flag), autoreleased and not yet shown; null
// shows nothing. Until the shop's screens register one, a factory that logs "not built yet:
// PurchasePopupLayer" serves. Null puts that one back.
using PurchasePopupFactory = std::function<MIPopupLayer*(ShopGroup* group, int32_t useNow)>;
void setPurchasePopupFactory(PurchasePopupFactory factory);
// The purchase popup from the registered factory.
MIPopupLayer* createPurchasePopup(ShopGroup* group, int32_t useNow);
