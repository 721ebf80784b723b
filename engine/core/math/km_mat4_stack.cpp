#include "core/math/km_mat4_stack.h"

#include <cstring>

void km_mat4_stack_initialize(km_mat4_stack* stack)
{
    stack->stack = new kmMat4[KM_MAT4_STACK_INITIAL_SIZE];
    stack->capacity = KM_MAT4_STACK_INITIAL_SIZE;
    stack->item_count = 0;
    stack->top = nullptr;
}

void km_mat4_stack_push(km_mat4_stack* stack, const kmMat4* item)
{
    // item may point into the storage (pushing a copy of the top), so copy it before growing.
    stack->stack[stack->item_count] = *item;
    stack->top = &stack->stack[stack->item_count];
    ++stack->item_count;

    if (stack->item_count >= stack->capacity) {
        const int capacity = stack->capacity + KM_MAT4_STACK_INCREMENT;
        kmMat4* storage = new kmMat4[capacity];
        std::memcpy(storage, stack->stack, sizeof(kmMat4) * stack->item_count);
        delete[] stack->stack;
        stack->stack = storage;
        stack->capacity = capacity;
        stack->top = &stack->stack[stack->item_count - 1];
    }
}

void km_mat4_stack_pop(km_mat4_stack* stack)
{
    // An unbalanced pop must not walk top off the front of the storage.
    if (stack->item_count <= 0) return;
    --stack->item_count;
    stack->top = stack->item_count > 0 ? &stack->stack[stack->item_count - 1] : nullptr;
}

void km_mat4_stack_release(km_mat4_stack* stack)
{
    delete[] stack->stack;
    stack->stack = nullptr;
    stack->top = nullptr;
    stack->capacity = 0;
    stack->item_count = 0;
}
