#pragma once

#include "core/math/kmMat4.h"

// Three process-wide matrix stacks standing in for the fixed-function ones. Main thread only.
// They are created on first use with one identity each and model-view current.

constexpr unsigned int KM_GL_MODELVIEW = 0x1700;
constexpr unsigned int KM_GL_PROJECTION = 0x1701;
constexpr unsigned int KM_GL_TEXTURE = 0x1702;

// Creates the stacks when they do not exist.
void kmGLLazyInitialize();
// Any other mode leaves the current stack unchanged.
void kmGLMatrixMode(unsigned int mode);
void kmGLPushMatrix();
void kmGLPopMatrix();
void kmGLLoadIdentity();
// top = top x pIn.
void kmGLMultMatrix(const kmMat4* pIn);
void kmGLTranslatef(float x, float y, float z);
// Copies the top of the stack named by mode; any other mode writes nothing.
void kmGLGetMatrix(unsigned int mode, kmMat4* pOut);
// Releases the three stacks; the next matrix operation creates them afresh.
void kmGLFreeAll();
