#pragma once

// Puts the shop screens behind the screen seams:
// - "PurchasePopupLayer" popup: value the flags of ScreenNames (use at once; a group on its VIP
//   page), object the ShopGroup to show or the CCArray of the shop's groups (also reached by
//   createPurchasePopup of GameHooks);
// - "GemMerchantPopupLayer" popup: value and object unused; open it after a successful
//   ProtocolGemShopQuery;
// - "PurchaseItemListLayer" node: value the use-now flag, object the ShopGroup; null without a
//   group. It comes unplaced, laid out for the speed-up popup's frame: the caller places and adds it.
void registerShopScreens();
