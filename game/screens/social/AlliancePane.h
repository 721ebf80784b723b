#pragma once

#include "core/math/CCGeometry.h"
#include "framework/MIUtils.h"
#include "framework/ui/MINode.h"

// A pane of the alliance popups (the search, the founding form, the gift page): placed on its
// parent with the popup's touch priority, then built.
class AlliancePane : public MINode
{
protected:
    virtual void build() = 0;

    // The pane made with new, covering the rectangle of fractions of the parent, added to it and
    // built. Autoreleased.
    template <typename Pane>
    static Pane* place(Pane* pane, const CCRect& rect, int touchPriority, CCNode* parent)
    {
        coverRelativeRect(pane, rect, parent);
        pane->setTouchPriority(touchPriority);
        parent->addChild(pane);
        static_cast<AlliancePane*>(pane)->build();
        pane->autorelease();
        return pane;
    }
};
