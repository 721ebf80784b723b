/*
 * Turns the skill tree's layout entries into child nodes and sizes itself to hold them. create
 * prepares the scroll area, touch priority and size and then calls init, which needs all three.
 * Entry positions are fractions of this node's size, and x may exceed 1 for parts reached by
 * scrolling.
 */
#include "screens/hero/PlayerHeroSkillContainer.h"

#include <algorithm>

#include "core/CCArray.h"
#include "data/heroes/HeroSkillGraph.h"
#include "data/heroes/HeroSkillGraphCache.h"
#include "data/heroes/HeroSkillGraphLine.h"
#include "data/heroes/HeroSkillGraphSkill.h"
#include "framework/MIUtils.h"
#include "framework/ui/MISprite.h"
#include "screens/hero/HeroSkillSprite.h"

PlayerHeroSkillContainer* PlayerHeroSkillContainer::create(const CCRect& visibleArea, const CCRect& relativeRect,
                                                           int touchPriority, CCNode* parent)
{
    auto* container = new PlayerHeroSkillContainer();
    container->m_visibleArea = visibleArea;
    container->setTouchPriority(touchPriority);
    // The size has to be set before init, because the image ratios and the children's rectangles
    // are measured against it.
    if (parent != nullptr) coverRelativeRect(container, relativeRect, parent);
    container->init();
    container->autorelease();
    return container;
}

bool PlayerHeroSkillContainer::init()
{
    CCArray* graphs = HeroSkillGraphCache::sharedHeroSkillGraphCache()->getGraphs();
    const float s = imageWidthRatio(kIconShape, 0.28f, this);
    const float k = imageWidthRatio("tag_white_circle.png", 0.15f, this);
    float right = 0;
    for (unsigned int i = 0; graphs != nullptr && i < graphs->count(); ++i) {
        auto* graph = dynamic_cast<HeroSkillGraph*>(graphs->objectAtIndex(i));
        if (graph == nullptr) continue;
        const float x = graph->getPosX();
        const float y = graph->getPosY();
        // The two derived kinds are recognised by their class; a junction has none of its own here
        // and is told by its type value.
        if (auto* skill = dynamic_cast<HeroSkillGraphSkill*>(graph)) {
            // A skill the table lacks leaves its place empty.
            HeroSkillSprite* icon = HeroSkillSprite::create(skill->getHeroSkill(), true, m_visibleArea,
                                                            CCRect(x, y, s, 0.28f), getTouchPriority(), this);
            if (icon == nullptr) continue;
            // Icons lie above the lines and circles, which hide their ends beneath them.
            icon->setZOrder(2);
            right = std::max(right, x + s / 2);
        } else if (auto* line = dynamic_cast<HeroSkillGraphLine*>(graph)) {
            const bool across = line->isHorizontal();
            // The length runs along the line's direction, as width or as height. The thickness is
            // half a junction circle either way, 0.075 against 0.15.
            const CCRect rect = across ? CCRect(line->getMidX(), line->getMidY(), line->getLength(), 0.075f)
                                       : CCRect(line->getMidX(), line->getMidY(), k / 2, line->getLength());
            MISprite::create(across ? "line_white_h.png" : "line_white_v.png", rect, this, 1);
        } else if (graph->getType() == HeroSkillGraph::kNode) {
            if (MISprite* circle = MISprite::create("tag_white_circle.png", CCRect(x, y, k, 0.15f), this, 0))
                addChild(circle, 1);
        }
    }
    // Widened only after the loop, since an earlier change would shift the scale for later
    // children. Only icons count: one at x = 1.3 with s = 0.2 gives 1.4, so a width of 800 becomes
    // 1120.
    if (right > 1) setContentSize(CCSize(getContentSize().width * right, getContentSize().height));
    return true;
}
