#pragma once

// Puts the shop screens behind the screen seams:
// - "PurchasePopupLayer" popup: value the use-now flag (non-zero: use at once), object the
//   ShopGroup to show (also reached by createPurchasePopup of GameHooks);
// - "GemMerchantPopupLayer" popup: value and object unused; open it after a successful
//   ProtocolGemShopQuery.
void registerShopScreens();
