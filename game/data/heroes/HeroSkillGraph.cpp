/*
 * Builds one element of the skill tree from XML. The factory picks the class by the type
 * attribute, stamps the matching type number, then calls the virtual initWithXml, which reads the
 * position and whatever the subclass adds.
 */
#include "data/heroes/HeroSkillGraph.h"

#include <tinyxml.h>

#include <cstring>

#include "core/CCLog.h"
#include "data/RecordReader.h"
#include "data/heroes/HeroSkillGraphLine.h"
#include "data/heroes/HeroSkillGraphSkill.h"

bool HeroSkillGraph::initWithXml(const TiXmlElement* element)
{
    RecordReader r(element, "HeroSkillGrap");
    r.real("pos_x", &m_posX, RecordReader::FloatText::Leading);
    r.real("pos_y", &m_posY, RecordReader::FloatText::Leading);
    return r.ok();
}

HeroSkillGraph* createHeroSkillGraph(const TiXmlElement* element)
{
    const char* type = element->Attribute("type");
    if (type == nullptr) {
        CCLog("no graph type!!");
        return nullptr;
    }
    HeroSkillGraph* graph = nullptr;
    if (std::strcmp(type, "node") == 0) {
        graph = new HeroSkillGraph();
        graph->setType(HeroSkillGraph::kNode);
    } else if (std::strcmp(type, "line") == 0) {
        graph = new HeroSkillGraphLine();
        graph->setType(HeroSkillGraph::kLine);
    } else if (std::strcmp(type, "skill") == 0) {
        graph = new HeroSkillGraphSkill();
        graph->setType(HeroSkillGraph::kSkill);
    } else {
        CCLog("wrong graph type!!");
        return nullptr;
    }
    if (!graph->initWithXml(element)) {
        // The caller gets nothing on failure, so the creation reference has to be given up here or
        // the half-read element would leak.
        graph->release();
        return nullptr;
    }
    return graph;
}
