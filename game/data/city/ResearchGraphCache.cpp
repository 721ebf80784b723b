/*
 * Loads the research tree layout into three arrays, one for each tree, held by a shared instance
 * that is created on first use. load() picks the array by element name and createResearchGraph()
 * builds the object to put in it. A successful open replaces the arrays, so code that keeps one
 * across load() or unload() needs its own reference.
 */
#include "data/city/ResearchGraphCache.h"

#include <tinyxml.h>

#include <cstring>

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "data/DataRecords.h"
#include "data/city/ResearchGraph.h"

namespace {

ResearchGraphCache* s_shared = nullptr;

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
    // Cleared so that the next sharedResearchGraphCache() call creates a new instance, whose trees
    // are null until load() runs.
    s_shared = nullptr;
}

ResearchGraphCache::~ResearchGraphCache()
{
    unload();
}

int ResearchGraphCache::load()
{
    DataRecords::Document document;
    const TiXmlElement* root = DataRecords::openRoot("research_graph.xml", "ResearchGraph", &document);
    if (root == nullptr) return 0;
    // Dropped only once the new file is open, so that a failed open leaves the old trees usable.
    unload();
    m_troopGraphs = RecordReader::newArray();
    m_trapGraphs = RecordReader::newArray();
    m_resourceGraphs = RecordReader::newArray();
    for (const TiXmlElement* element = root->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        const char* name = element->Value();
        CCArray* tree = std::strcmp(name, "research_graph_troop") == 0      ? m_troopGraphs
                        : std::strcmp(name, "research_graph_trap") == 0     ? m_trapGraphs
                        : std::strcmp(name, "research_graph_resource") == 0 ? m_resourceGraphs
                                                                            : nullptr;
        if (tree == nullptr) continue;
        ResearchGraph* graph = createResearchGraph(element);
        // A bad element costs only itself; load() still returns 1.
        if (graph == nullptr) continue;
        tree->addObject(graph);
        // The array holds its own reference, so it becomes the sole owner.
        graph->release();
    }
    return 1;
}

void ResearchGraphCache::unload()
{
    RecordReader::drop(&m_troopGraphs);
    RecordReader::drop(&m_trapGraphs);
    RecordReader::drop(&m_resourceGraphs);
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
        default:
            return nullptr;
    }
}
