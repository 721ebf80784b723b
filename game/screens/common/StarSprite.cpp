/*
 * Draws a row of equally wide star images and rebuilds the whole row whenever the lit count is
 * set. create sizes and parents the node before the first redraw, since the image ratios are
 * worked out against the node itself. m_stars lists the drawn children and is emptied and refilled
 * together with them.
 */
#include "screens/common/StarSprite.h"

#include "core/CCArray.h"
#include "framework/MIUtils.h"
#include "framework/ui/MISprite.h"

StarSprite::StarSprite(int litCount, int starCount, bool greyUnlit, int alignment)
    : m_litCount(litCount), m_starCount(starCount), m_greyUnlit(greyUnlit), m_alignment(alignment),
      m_stars(new CCArray())
{
    m_stars->init();
}

StarSprite::~StarSprite()
{
    m_stars->release();
}

StarSprite* StarSprite::create(int litCount, int starCount, bool greyUnlit, const CCRect& relativeRect,
                               CCNode* parent, int alignment)
{
    auto* row = new StarSprite(litCount, starCount, greyUnlit, alignment);
    coverRelativeRect(row, relativeRect, parent);
    parent->addChild(row);
    row->redraw();
    row->autorelease();
    return row;
}

void StarSprite::setLitCount(int count)
{
    m_litCount = count;
    redraw();
}

std::string StarSprite::starImage(int index, int litCount, bool greyUnlit)
{
    if (index < litCount) return "tag_star_light.png";
    return greyUnlit ? "tag_star_gray.png" : "tag_star_dark.png";
}

void StarSprite::redraw()
{
    // The old stars are detached while the array still lists them; clearing it first would leave
    // them on the node under the new row.
    for (unsigned int i = 0; i < m_stars->count(); ++i)
        static_cast<CCNode*>(m_stars->objectAtIndex(i))->removeFromParentAndCleanup(true);
    m_stars->removeAllObjects();
    const float n = static_cast<float>(m_starCount);
    float w = 1 / n;
    float h = imageHeightRatio("tag_star_light.png", w, this);
    // Stars sharing the full width would be taller than the row, so the height is capped at 1 and
    // the width is taken from that height instead.
    if (h > 1) {
        h = 1;
        w = imageWidthRatio("tag_star_light.png", 1.0f, this);
    }
    float x = 1 - w * n;
    if (m_alignment == kLeft) {
        x = w / 2;
    } else if (m_alignment == kCentre) {
        // Three stars of width 0.2 start at 0.1 + 0.5 - 0.3 = 0.3 and stand at 0.3, 0.5 and 0.7.
        x = w / 2 + 0.5f - w * n / 2;
    }
    for (int i = 0; i < m_starCount; ++i) {
        m_stars->addObject(MISprite::create(starImage(i, m_litCount, m_greyUnlit).c_str(), CCRect(x, 0.5f, w, h), this, 1));
        x += w;
    }
}
