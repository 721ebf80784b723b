#pragma once

#include "core/math/kmMat4.h"

// Growable stack of matrices in one heap block. It never sits full: a push that fills it grows
// the block at once, so the next push has room.
struct km_mat4_stack
{
    int capacity;
    int item_count;
    kmMat4* top;
    kmMat4* stack;
};

constexpr int KM_MAT4_STACK_INITIAL_SIZE = 30;
constexpr int KM_MAT4_STACK_INCREMENT = 50;

void km_mat4_stack_initialize(km_mat4_stack* stack);
void km_mat4_stack_push(km_mat4_stack* stack, const kmMat4* item);
// Popping an empty stack does nothing; popping the last matrix leaves top null.
void km_mat4_stack_pop(km_mat4_stack* stack);
void km_mat4_stack_release(km_mat4_stack* stack);
