#pragma once

#include "data/heroes/HeroSkillGraph.h"

// A line of the skill tree, horizontal or vertical, from (posX, posY) to its end.
class HeroSkillGraphLine : public HeroSkillGraph
{
public:
    // The base's positions, then "pos_x_end" and "pos_y_end".
    bool initWithXml(const TiXmlElement* element) override;
    virtual float getPosXEnd() const { return m_posXEnd; }
    virtual float getPosYEnd() const { return m_posYEnd; }

    bool isHorizontal() const { return getPosY() == m_posYEnd; }
    // Signed: negative when the end lies before the start.
    float getLength() const { return isHorizontal() ? m_posXEnd - getPosX() : m_posYEnd - getPosY(); }
    float getMidX() const { return (getPosX() + m_posXEnd) * 0.5f; }
    float getMidY() const { return (getPosY() + m_posYEnd) * 0.5f; }

private:
    float m_posXEnd = 0.0f;
    float m_posYEnd = 0.0f;
};
