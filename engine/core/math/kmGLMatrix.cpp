/*
 * Emulates a current-matrix interface over three static stacks, with current_stack selecting the
 * one that is changed. Most entry points first call kmGLLazyInitialize, then work in place on the
 * matrix that currentTop returns. kmGLPopMatrix and kmGLTranslatef do not create the stacks, so
 * they have no effect while none is current.
 */
#include "core/math/kmGLMatrix.h"

#include "core/math/km_mat4_stack.h"

namespace {

km_mat4_stack modelview_matrix_stack;
km_mat4_stack projection_matrix_stack;
km_mat4_stack texture_matrix_stack;
km_mat4_stack* current_stack = nullptr;
bool initialized = false;

km_mat4_stack* stackForMode(unsigned int mode)
{
    switch (mode) {
        case KM_GL_MODELVIEW:
            return &modelview_matrix_stack;
        case KM_GL_PROJECTION:
            return &projection_matrix_stack;
        case KM_GL_TEXTURE:
            return &texture_matrix_stack;
        default:
            return nullptr;
    }
}

// The current top, or null when there is no current stack or it was popped empty.
kmMat4* currentTop()
{
    return current_stack != nullptr ? current_stack->top : nullptr;
}

}  // namespace

void kmGLLazyInitialize()
{
    if (initialized) return;

    km_mat4_stack_initialize(&modelview_matrix_stack);
    km_mat4_stack_initialize(&projection_matrix_stack);
    km_mat4_stack_initialize(&texture_matrix_stack);
    current_stack = &modelview_matrix_stack;
    initialized = true;

    // Storage must exist before these pushes. Each push copies the identity, so the three tops are
    // independent.
    kmMat4 identity;
    kmMat4Identity(&identity);
    km_mat4_stack_push(&modelview_matrix_stack, &identity);
    km_mat4_stack_push(&projection_matrix_stack, &identity);
    km_mat4_stack_push(&texture_matrix_stack, &identity);
}

void kmGLMatrixMode(unsigned int mode)
{
    kmGLLazyInitialize();
    if (km_mat4_stack* stack = stackForMode(mode)) current_stack = stack;
}

void kmGLPushMatrix()
{
    kmGLLazyInitialize();
    if (kmMat4* top = currentTop()) km_mat4_stack_push(current_stack, top);
}

void kmGLPopMatrix()
{
    // Popping the last matrix leaves top null. kmGLPushMatrix needs a top to duplicate, so the
    // stack then stays empty until kmGLFreeAll and a new initialization.
    if (current_stack != nullptr) km_mat4_stack_pop(current_stack);
}

void kmGLLoadIdentity()
{
    kmGLLazyInitialize();
    if (kmMat4* top = currentTop()) kmMat4Identity(top);
}

void kmGLMultMatrix(const kmMat4* pIn)
{
    kmGLLazyInitialize();
    // The new matrix goes on the right, so the latest transform is applied to a vertex first.
    // Using top as both input and output relies on kmMat4Multiply allowing aliasing.
    if (kmMat4* top = currentTop()) kmMat4Multiply(top, top, pIn);
}

void kmGLTranslatef(float x, float y, float z)
{
    kmMat4* top = currentTop();
    if (top == nullptr) return;
    kmMat4 translation;
    kmMat4Translation(&translation, x, y, z);
    kmMat4Multiply(top, top, &translation);
}

void kmGLGetMatrix(unsigned int mode, kmMat4* pOut)
{
    kmGLLazyInitialize();
    km_mat4_stack* stack = stackForMode(mode);
    if (stack != nullptr && stack->top != nullptr) kmMat4Assign(pOut, stack->top);
}

void kmGLFreeAll()
{
    if (initialized) {
        km_mat4_stack_release(&modelview_matrix_stack);
        km_mat4_stack_release(&projection_matrix_stack);
        km_mat4_stack_release(&texture_matrix_stack);
    }
    // Clearing the flag lets the next lazy initialization rebuild the stacks, and the null pointer
    // keeps pop and translate away from the released storage.
    initialized = false;
    current_stack = nullptr;
}
