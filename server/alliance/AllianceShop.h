#pragma once

#include "items/ShopRules.h"
#include "wire/WireFrames.h"

struct RequestContext;

// The alliance shop: its offers are paid with the member's loyalty, and each needs the alliance
// to stand at a level.
namespace AllianceShop {

// The reply to the purchase request of an alliance shop offer.
WireBytes purchase(RequestContext& c, const ShopRules::Offer& offer);

}  // namespace AllianceShop
