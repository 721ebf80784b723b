#pragma once

#include "core/CCObject.h"
#include "core/ccCArray.h"

// The retained items (timers, actions) of one target, walked once per frame while the items' own
// callbacks may remove any of them. The item being run is kept alive until its run returns, and
// the walk index moves back over removed items so that none is skipped.
struct ccSteppedArray
{
    ccArray* items;
    // Index of the item being run.
    int index;
    // Null outside a run.
    CCObject* current;
    // Set when the current item was removed during its run; the walk then drops the extra reference.
    bool currentSalvaged;
};

// Removes the item at the index, releasing it.
void ccSteppedArrayRemoveObjectAtIndex(ccSteppedArray* array, unsigned int index);
// Removes every item, releasing each (last to first).
void ccSteppedArrayRemoveAllObjects(ccSteppedArray* array);

// Calls run(item) for each item in order; the count is read again before every item.
template <typename Run>
void ccSteppedArrayRun(ccSteppedArray* array, Run run)
{
    for (array->index = 0; array->index < static_cast<int>(array->items->num); ++array->index) {
        array->current = array->items->arr[array->index];
        array->currentSalvaged = false;
        run(array->current);
        if (array->currentSalvaged) array->current->release();
        array->current = nullptr;
    }
}
