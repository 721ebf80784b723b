/*
 * Sorts the research graphs of one XML file into three arrays by element name and hands an array
 * out by tree number. load checks the document, then drops the old arrays and fills new ones.
 * unload releases them and leaves null, which getGraph then returns.
 */
#include "data/ResearchGraphCache.h"

#include <tinyxml.h>

#include <cstring>

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "data/ResearchGraph.h"
#include "framework/MIXml.h"

namespace {

ResearchGraphCache* s_shared = nullptr;

// Nulls the pointer along with the release, so a second unload, as from the destructor, does
// nothing.
void releaseList(CCArray** list)
{
    if (*list == nullptr) return;
    (*list)->release();
    *list = nullptr;
}

}  // namespace

ResearchGraphCache* ResearchGraphCache::sharedResearchGraphCache()
{
    if (s_shared == nullptr) s_shared = new ResearchGraphCache();
    return s_shared;
}

void ResearchGraphCache::purgeSharedResearchGraphCache()
{
    if (s_shared == nullptr) return;
    s_shared->release();
    s_shared = nullptr;
}

ResearchGraphCache::~ResearchGraphCache()
{
    unload();
}

int ResearchGraphCache::load()
{
    // Owns the elements walked below, so it must stay alive until the loop is done.
    auto document = MIXml::readDocument("research_graph.xml");
    TiXmlElement* root = MIXml::root(document.get());
    if (root == nullptr) {
        CCLog("%s failed to init", "ResearchGraph");
        return 0;
    }
    unload();
    m_troopGraphs = new CCArray();
    m_trapGraphs = new CCArray();
    m_resourceGraphs = new CCArray();
    for (const TiXmlElement* element = root->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        const char* name = element->Value();
        // Other element names give null and are skipped, as is an element that yields no graph;
        // neither makes the load fail.
        CCArray* tree = std::strcmp(name, "research_graph_troop") == 0      ? m_troopGraphs
                        : std::strcmp(name, "research_graph_trap") == 0     ? m_trapGraphs
                        : std::strcmp(name, "research_graph_resource") == 0 ? m_resourceGraphs
                                                                            : nullptr;
        if (tree == nullptr) continue;
        ResearchGraph* graph = createResearchGraph(element);
        if (graph == nullptr) continue;
        tree->addObject(graph);
        graph->release();
    }
    return 1;
}

void ResearchGraphCache::unload()
{
    releaseList(&m_troopGraphs);
    releaseList(&m_trapGraphs);
    releaseList(&m_resourceGraphs);
}

CCArray* ResearchGraphCache::getGraph(int32_t tree) const
{
    switch (tree) {
        case kTroopTree:
            return m_troopGraphs;
        case kTrapTree:
            return m_trapGraphs;
        case kResourceTree:
            return m_resourceGraphs;
        // An unknown tree number gives null, the same answer as a tree that has been unloaded.
        default:
            return nullptr;
    }
}
