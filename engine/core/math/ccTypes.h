#pragma once

#include <cstddef>

#include "platform/CCGL.h"

// Colour, vertex and quad records. They are handed to GL as raw vertex arrays (stride and
// attribute offsets go to glVertexAttribPointer), so field order and packing are fixed.

struct ccColor3B
{
    GLubyte r;
    GLubyte g;
    GLubyte b;
};

struct ccColor4B
{
    GLubyte r;
    GLubyte g;
    GLubyte b;
    GLubyte a;
};

// Each channel from 0 to 1.
struct ccColor4F
{
    GLfloat r;
    GLfloat g;
    GLfloat b;
    GLfloat a;
};

struct ccVertex2F
{
    GLfloat x;
    GLfloat y;
};

struct ccVertex3F
{
    GLfloat x;
    GLfloat y;
    GLfloat z;
};

// 0 to 1 across the texture's pixel size; v grows downwards in the image.
struct ccTex2F
{
    GLfloat u;
    GLfloat v;
};

struct ccV2F_C4B_T2F
{
    ccVertex2F vertices;
    ccColor4B colors;
    ccTex2F texCoords;
};

struct ccV3F_C4B_T2F
{
    ccVertex3F vertices;
    ccColor4B colors;
    ccTex2F texCoords;
};

// Corners in triangle-strip order.
struct ccV3F_C4B_T2F_Quad
{
    ccV3F_C4B_T2F tl;
    ccV3F_C4B_T2F bl;
    ccV3F_C4B_T2F tr;
    ccV3F_C4B_T2F br;
};

// GL blend factors; the engine's default is {GL_ONE, GL_ONE_MINUS_SRC_ALPHA} (premultiplied).
struct ccBlendFunc
{
    GLenum src;
    GLenum dst;
};

static_assert(sizeof(GLubyte) == 1 && sizeof(GLfloat) == 4 && sizeof(GLenum) == 4);

static_assert(sizeof(ccColor3B) == 3);
static_assert(sizeof(ccColor4B) == 4);
static_assert(sizeof(ccColor4F) == 16);
static_assert(sizeof(ccVertex2F) == 8);
static_assert(sizeof(ccVertex3F) == 12);
static_assert(sizeof(ccTex2F) == 8);
static_assert(sizeof(ccBlendFunc) == 8);

static_assert(sizeof(ccV2F_C4B_T2F) == 20);
static_assert(offsetof(ccV2F_C4B_T2F, vertices) == 0);
static_assert(offsetof(ccV2F_C4B_T2F, colors) == 8);
static_assert(offsetof(ccV2F_C4B_T2F, texCoords) == 12);

static_assert(sizeof(ccV3F_C4B_T2F) == 24);
static_assert(offsetof(ccV3F_C4B_T2F, vertices) == 0);
static_assert(offsetof(ccV3F_C4B_T2F, colors) == 12);
static_assert(offsetof(ccV3F_C4B_T2F, texCoords) == 16);

static_assert(sizeof(ccV3F_C4B_T2F_Quad) == 96);
static_assert(offsetof(ccV3F_C4B_T2F_Quad, tl) == 0);
static_assert(offsetof(ccV3F_C4B_T2F_Quad, bl) == 24);
static_assert(offsetof(ccV3F_C4B_T2F_Quad, tr) == 48);
static_assert(offsetof(ccV3F_C4B_T2F_Quad, br) == 72);
