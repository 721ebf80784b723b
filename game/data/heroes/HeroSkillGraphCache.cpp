/*
 * Keeps the skill tree's elements in file order and gives up the old array only once the new
 * document has opened.
 */
#include "data/heroes/HeroSkillGraphCache.h"

#include <tinyxml.h>

#include <memory>

#include "core/CCArray.h"
#include "data/DataRecords.h"
#include "data/heroes/HeroSkillGraph.h"

HeroSkillGraphCache::~HeroSkillGraphCache()
{
    unload();
}

int HeroSkillGraphCache::load()
{
    DataRecords::Document document;
    const TiXmlElement* root = DataRecords::openRoot("hero_skill_graph.xml", "HeroSkillGrap", &document);
    if (root == nullptr) return 0;
    unload();
    m_graphs = RecordReader::newArray();
    for (const TiXmlElement* element = root->FirstChildElement("hero_skill_graph"); element != nullptr;
         element = element->NextSiblingElement("hero_skill_graph")) {
        HeroSkillGraph* graph = createHeroSkillGraph(element);
        // One unreadable element costs only itself; load still returns 1.
        if (graph == nullptr) continue;
        m_graphs->addObject(graph);
        // The array retains what it is given, so the creation reference is dropped here.
        graph->release();
    }
    return 1;
}

void HeroSkillGraphCache::unload()
{
    RecordReader::drop(&m_graphs);
}
