#pragma once

#include <string>
#include <vector>

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"

class CCArray;

// A row of stars, the first ones lit: a campaign level's stars and the like.
class StarSprite : public MINode
{
public:
    enum Alignment
    {
        kLeft = 0,
        kCentre = 1,
        kRight = 2
    };

    ~StarSprite() override;
    // Sized to the rectangle of the parent and added there; starCount is at least 1. Unlit stars
    // are grey or dark. Autoreleased.
    static StarSprite* create(int litCount, int starCount, bool greyUnlit, const CCRect& relativeRect,
                              CCNode* parent, int alignment);

    void setLitCount(int count);
    int getLitCount() const { return m_litCount; }
    int getStarCount() const { return m_starCount; }
    // The stars as drawn, left to right.
    CCArray* getStars() const { return m_stars; }
    // The image of the star at the index for the counts and style.
    static std::string starImage(int index, int litCount, bool greyUnlit);

private:
    StarSprite(int litCount, int starCount, bool greyUnlit, int alignment);
    void redraw();

    int m_litCount;
    int m_starCount;
    bool m_greyUnlit;
    int m_alignment;
    CCArray* m_stars;
};
