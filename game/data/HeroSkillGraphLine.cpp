/*
 * Reads the attributes shared by skill graph elements first, then the line's end position; either
 * step can fail the record.
 */
#include "data/HeroSkillGraphLine.h"

#include "data/DataRecordReader.h"

bool HeroSkillGraphLine::initWithXml(const TiXmlElement* element)
{
    if (!HeroSkillGraph::initWithXml(element)) return false;
    DataRecordReader r(element, "HeroSkillGrap");
    r.real("pos_x_end", &m_posXEnd);
    r.real("pos_y_end", &m_posYEnd);
    return r.ok();
}
