#pragma once

#include "core/math/CCAffineTransform.h"
#include "core/math/kmMat4.h"

// The 4x4 matrix of a 2D affine transform (z and w pass through).
kmMat4* CGAffineToGL(const CCAffineTransform* t, kmMat4* pOut);
