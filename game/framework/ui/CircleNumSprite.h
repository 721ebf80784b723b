#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"

class MILabelTTF;

// The red circle badge with a count on buttons and tabs: hidden at zero and below, "N" from 100 up.
class CircleNumSprite : public MINode
{
public:
    ~CircleNumSprite() override;

    // Fills the rectangle of the parent, to which it is added. Autoreleased.
    static CircleNumSprite* create(int count, const CCRect& relativeRect, CCNode* parent);

    virtual bool initWithNumber(int count);
    void setNumber(int count);

private:
    MILabelTTF* m_label = nullptr;
};
