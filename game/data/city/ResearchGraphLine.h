#pragma once

#include "data/city/ResearchGraph.h"

// A horizontal or vertical line of a tree page, from the position to the end position.
class ResearchGraphLine : public ResearchGraph
{
public:
    // "pos_x_end" and "pos_y_end" are required; a missing start is logged and left at 0.
    bool initWithXml(const TiXmlElement* element) override;
    virtual float getPosXEnd() const { return m_posXEnd; }
    virtual float getPosYEnd() const { return m_posYEnd; }

    bool isHorizontal() const { return getPosY() == m_posYEnd; }
    // The signed extent along the line's direction.
    float getLength() const { return isHorizontal() ? m_posXEnd - getPosX() : m_posYEnd - getPosY(); }
    float getMidX() const { return (getPosX() + m_posXEnd) * 0.5f; }
    float getMidY() const { return (getPosY() + m_posYEnd) * 0.5f; }

private:
    float m_posXEnd = 0;
    float m_posYEnd = 0;
};
