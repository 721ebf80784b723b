/*
 * Reads a line's start through the base class, then its end; a failure in either step rejects the
 * line.
 */
#include "data/heroes/HeroSkillGraphLine.h"

#include "data/RecordReader.h"

bool HeroSkillGraphLine::initWithXml(const TiXmlElement* element)
{
    if (!HeroSkillGraph::initWithXml(element)) return false;
    RecordReader r(element, "HeroSkillGrap");
    r.real("pos_x_end", &m_posXEnd, RecordReader::FloatText::Leading);
    r.real("pos_y_end", &m_posYEnd, RecordReader::FloatText::Leading);
    return r.ok();
}
