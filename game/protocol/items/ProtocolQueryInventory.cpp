/*
 * Captures the item list from the reply and applies it only if that succeeded.
 */
#include "protocol/items/ProtocolQueryInventory.h"

#include "protocol/DeferredRead.h"

void ProtocolQueryInventory::onSuccess()
{
    DeferredRead items;
    if (items.capture(getReceiveBuffer(), DeferredRead::kItems)) items.apply();
}
