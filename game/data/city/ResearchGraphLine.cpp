/*
 * Reads a line's start through the base class, then its end.
 */
#include "data/city/ResearchGraphLine.h"

#include "core/CCLog.h"
#include "data/RecordReader.h"

bool ResearchGraphLine::initWithXml(const TiXmlElement* element)
{
    // The result is ignored, so only the end attributes decide success.
    ResearchGraph::initWithXml(element);
    RecordReader attributes(element, nullptr);
    attributes.real("pos_x_end", &m_posXEnd).real("pos_y_end", &m_posYEnd);
    if (!attributes.ok()) CCLog("%s failed to init", "ResearchGraphLine");
    return attributes.ok();
}
