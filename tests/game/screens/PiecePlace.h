#pragma once

#include <gtest/gtest.h>

#include "core/math/CCGeometry.h"
#include "scene/CCNode.h"

// A piece made through a seam in a rectangle of fractions of its parent (centre x, centre y,
// width, height), as its own create makes it: a child of the parent, unscaled, of the rectangle's
// size and centred on it.
inline void expectPieceInPlace(CCNode* piece, CCNode* parent, const CCRect& rect)
{
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getParent(), parent);
    EXPECT_FLOAT_EQ(piece->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(piece->getScaleY(), 1.0f);
    const CCSize whole = parent->getContentSize();
    EXPECT_NEAR(piece->getContentSize().width, rect.size.width * whole.width, 0.01f);
    EXPECT_NEAR(piece->getContentSize().height, rect.size.height * whole.height, 0.01f);
    const CCRect box = piece->boundingBox();
    EXPECT_NEAR(box.origin.x + box.size.width / 2, rect.origin.x * whole.width, 0.01f);
    EXPECT_NEAR(box.origin.y + box.size.height / 2, rect.origin.y * whole.height, 0.01f);
}
