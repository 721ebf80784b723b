/*
 * Builds the object for one element of a research tree page. The factory chooses the class by
 * "type", sets the type number, then lets the object read its own attributes, which for the base
 * class are the position.
 */
#include "data/city/ResearchGraph.h"

#include <tinyxml.h>

#include <cstring>

#include "core/CCLog.h"
#include "data/RecordReader.h"
#include "data/city/ResearchGraphLine.h"
#include "data/city/ResearchGraphResearch.h"

bool ResearchGraph::initWithXml(const TiXmlElement* element)
{
    RecordReader attributes(element, nullptr);
    attributes.real("pos_x", &m_posX).real("pos_y", &m_posY);
    if (!attributes.ok()) CCLog("%s failed to init", "ResearchGraph");
    return attributes.ok();
}

ResearchGraph* createResearchGraph(const TiXmlElement* element)
{
    const char* type = element->Attribute("type");
    if (type == nullptr) {
        CCLog("no graph type!!");
        return nullptr;
    }
    ResearchGraph* graph = nullptr;
    int32_t number = -1;
    if (std::strcmp(type, "research") == 0) {
        graph = new ResearchGraphResearch();
        number = ResearchGraph::kResearch;
    } else if (std::strcmp(type, "line") == 0) {
        graph = new ResearchGraphLine();
        number = ResearchGraph::kLine;
    } else if (std::strcmp(type, "node") == 0) {
        graph = new ResearchGraph();
        number = ResearchGraph::kNode;
    } else {
        CCLog("wrong graph type!!");
        return nullptr;
    }
    graph->setType(number);
    // The call is virtual, so a line or a research button reads its extra attributes here too. On
    // failure the reference from new is given back; on success it passes to the caller.
    if (!graph->initWithXml(element)) {
        graph->release();
        return nullptr;
    }
    return graph;
}
