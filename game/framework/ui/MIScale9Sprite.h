#pragma once

#include "core/math/CCGeometry.h"
#include "scene/extensions/CCScale9Sprite.h"

// A panel image stretched around fixed borders to fill a rectangle given in fractions of its
// parent's content size.
class MIScale9Sprite : public CCScale9Sprite
{
public:
    // The whole image, with capInsets the part that stretches; centred on the rectangle's point,
    // its preferred size the rectangle's size; an empty panel of that size when the image cannot
    // be loaded. The parent, which the rectangle is a fraction of, is never null. Autoreleased.
    static MIScale9Sprite* create(const char* imageFile, const CCRect& relativeRect, const CCRect& capInsets,
                                  CCNode* parent, int add);
};
