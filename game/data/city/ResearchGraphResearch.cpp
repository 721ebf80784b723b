/*
 * Reads a research button and finds its research through the shared ResearchCache.
 */
#include "data/city/ResearchGraphResearch.h"

#include "core/CCLog.h"
#include "data/RecordReader.h"
#include "data/city/ResearchCache.h"

bool ResearchGraphResearch::initWithXml(const TiXmlElement* element)
{
    // A button without its position still shows, at the page's corner.
    ResearchGraph::initWithXml(element);
    RecordReader attributes(element, nullptr);
    attributes.integer("research_id", &m_researchId);
    if (!attributes.ok()) CCLog("%s failed to init", "ResearchGraphResearch");
    return attributes.ok();
}

Research* ResearchGraphResearch::getResearch() const
{
    // Looked up on each call, so the layout may load before the researches and keeps no pointer
    // into them.
    return ResearchCache::sharedResearchCache()->getResearch(m_researchId);
}
