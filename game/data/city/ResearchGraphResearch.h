#pragma once

#include "data/city/ResearchGraph.h"

class Research;

// A research button of a tree page.
class ResearchGraphResearch : public ResearchGraph
{
public:
    // "research_id" is required; a missing position is logged and left at 0.
    bool initWithXml(const TiXmlElement* element) override;
    int32_t getResearchId() const { return m_researchId; }
    // Null when the research table does not hold the id.
    Research* getResearch() const;

private:
    int32_t m_researchId = -1;
};
