#pragma once

#include <cstdint>

#include "core/CCObject.h"

class TiXmlElement;

// One element of a research tree page, at a position in fractions of the page: a junction node
// (type 0) here, a line (1) or a research button (2) in the subclasses.
class ResearchGraph : public CCObject
{
public:
    static constexpr int32_t kNode = 0;
    static constexpr int32_t kLine = 1;
    static constexpr int32_t kResearch = 2;

    // "pos_x" and "pos_y" are required.
    virtual bool initWithXml(const TiXmlElement* element);
    virtual int32_t getType() const { return m_type; }
    virtual void setType(int32_t type) { m_type = type; }
    virtual float getPosX() const { return m_posX; }
    virtual float getPosY() const { return m_posY; }

private:
    int32_t m_type = -1;
    float m_posX = 0;
    float m_posY = 0;
};

// The node, line or research button of a "research_graph_*" element by its "type", owned by the
// caller; null (logged) for no type, another type or a missing attribute.
ResearchGraph* createResearchGraph(const TiXmlElement* element);
