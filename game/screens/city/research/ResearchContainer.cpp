/*
 * Lays out one research tree as child sprites and widens itself to fit. create() gives an empty
 * container over the given rectangle; buildTree() can then be called again for another tree, as it
 * clears the old children first. Positions and sizes in the graph are shares of the container's
 * current size, so the caller must put back the view's size before each call.
 */
#include "screens/city/research/ResearchContainer.h"

#include <algorithm>

#include "core/CCArray.h"
#include "data/city/ResearchGraph.h"
#include "data/city/ResearchGraphLine.h"
#include "data/city/ResearchGraphResearch.h"
#include "framework/MIUtils.h"
#include "framework/ui/MISprite.h"
#include "screens/city/research/ResearchSprite.h"

ResearchContainer* ResearchContainer::create(const CCRect& touchRect, const CCRect& relativeRect, int touchPriority,
                                             CCNode* parent)
{
    auto* container = new ResearchContainer();
    container->init();
    container->m_touchRect = touchRect;
    container->setTouchPriority(touchPriority);
    coverRelativeRect(container, relativeRect, parent);
    container->autorelease();
    return container;
}

void ResearchContainer::buildTree(CCArray* tree)
{
    removeAllChildrenWithCleanup(true);
    const float frameWidth = imageWidthRatio("frame_quality_0.png", 0.28f, this);
    const float nodeWidth = imageWidthRatio("tag_white_circle.png", 0.15f, this);
    float right = 0;
    for (unsigned int i = 0; tree != nullptr && i < tree->count(); ++i) {
        auto* graph = static_cast<ResearchGraph*>(tree->objectAtIndex(i));
        if (auto* line = dynamic_cast<ResearchGraphLine*>(graph)) {
            // Lines are half as thick as a junction circle: 0.075 against its height of 0.15, or
            // nodeWidth / 2 against its width.
            const CCRect rect = line->isHorizontal()
                                    ? CCRect(line->getMidX(), line->getMidY(), line->getLength(), 0.075f)
                                    : CCRect(line->getMidX(), line->getMidY(), nodeWidth / 2, line->getLength());
            addChild(MISprite::create(line->isHorizontal() ? "line_white_h.png" : "line_white_v.png", rect, this, 0), 0);
        } else if (auto* node = dynamic_cast<ResearchGraphResearch*>(graph)) {
            // An id the research table lacks shows nothing.
            ResearchSprite* sprite =
                ResearchSprite::create(node->getResearch(), true, m_touchRect,
                                       CCRect(node->getPosX(), node->getPosY(), frameWidth, 0.28f), getTouchPriority(), this);
            if (sprite == nullptr) continue;
            sprite->setZOrder(2);
            // Only research frames count for the width, by their right edge: a node at 1.5 with a
            // frame 0.2 wide gives 1.6.
            right = std::max(right, node->getPosX() + frameWidth / 2);
        } else if (graph->getType() == ResearchGraph::kNode) {
            addChild(MISprite::create("tag_white_circle.png",
                                      CCRect(graph->getPosX(), graph->getPosY(), nodeWidth, 0.15f), this, 0),
                     1);
        }
    }
    // Widening waits until the children are placed, since it changes what their shares refer to.
    // With right = 1.6 a width of 800 becomes 1280; the height stays.
    if (right > 1.0f) {
        const CCSize size = getContentSize();
        setContentSize(CCSize(size.width * right, size.height));
    }
}
