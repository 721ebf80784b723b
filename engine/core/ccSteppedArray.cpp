/*
 * Removes items from an array that ccSteppedArrayRun() may be walking, retaining the running item
 * before the array releases it.
 */
#include "core/ccSteppedArray.h"

namespace {
void salvageCurrent(ccSteppedArray* array)
{
    array->current->retain();
    array->currentSalvaged = true;
}
}  // namespace

void ccSteppedArrayRemoveObjectAtIndex(ccSteppedArray* array, unsigned int index)
{
    if (array->items->arr[index] == array->current && !array->currentSalvaged) salvageCurrent(array);
    ccArrayRemoveObjectAtIndex(array->items, index, true);
    // Removing item 1 while item 2 runs sets the index to 1, so the next step reaches old item 3.
    if (array->index >= static_cast<int>(index)) array->index -= 1;
}

void ccSteppedArrayRemoveAllObjects(ccSteppedArray* array)
{
    if (array->current && !array->currentSalvaged && ccArrayContainsObject(array->items, array->current)) {
        salvageCurrent(array);
    }
    ccArrayRemoveAllObjects(array->items);
}
