#pragma once

// Puts the shop screens behind the screen seams:
// - "PurchasePopupLayer" popup: value the flags of ScreenNames (use at once; a group on its VIP
//   page), object the ShopGroup to show or the CCArray of the shop's groups (also reached by
//   createPurchasePopup of GameHooks);
// - "GemMerchantPopupLayer" popup: value and object unused; open it after a successful
//   ProtocolGemShopQuery;
// - "PurchaseItemListLayer" piece: value the shop group's type; its items for use at once, in the
//   caller's place; null without the group;
// - "PurchaseItemTableView" piece: value the shop group's type; its rows in the caller's place,
//   whose data the caller sets; null without the group.
void registerShopScreens();
