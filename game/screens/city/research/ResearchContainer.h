#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"

class CCArray;

// The content of the academy's scrolling tree area: junction circles, lines and the research
// sprites of one tree, widened when the tree reaches past the view's right edge.
class ResearchContainer : public MINode
{
public:
    // Sized to the rectangle of the parent, anchored at its centre; not added (the scroll view
    // holds it). Research sprites take touches only inside the touch rect (world coordinates).
    static ResearchContainer* create(const CCRect& touchRect, const CCRect& relativeRect, int touchPriority,
                                     CCNode* parent);

    // Rebuilds the children from the tree's ResearchGraph nodes; a missing or empty tree leaves
    // the area empty.
    void buildTree(CCArray* tree);

    const CCRect& getTouchRect() const { return m_touchRect; }
    void setTouchRect(const CCRect& rect) { m_touchRect = rect; }

private:
    ResearchContainer() = default;

    CCRect m_touchRect;
};
