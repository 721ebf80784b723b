#pragma once

#include <cstdint>

#include "core/CCObject.h"
#include "framework/MICanLoad.h"

class CCArray;

// The layout of the academy's three research trees ("research_graph.xml").
class ResearchGraphCache : public CCObject, public MICanLoad
{
public:
    static constexpr int32_t kTroopTree = 0;
    static constexpr int32_t kTrapTree = 1;
    static constexpr int32_t kResourceTree = 2;

    static ResearchGraphCache* sharedResearchGraphCache();
    // Releases the shared instance (tests and teardown).
    static void purgeSharedResearchGraphCache();

    // 0, logged as "ResearchGraph failed to init", for a missing or malformed file (the trees
    // loaded before stay); elements that cannot be read are logged and left out.
    int load() override;
    void unload() override;
    // ResearchGraph, file order; null before the first load.
    virtual CCArray* getTroopGraphs() const { return m_troopGraphs; }
    virtual CCArray* getTrapGraphs() const { return m_trapGraphs; }
    virtual CCArray* getResourceGraphs() const { return m_resourceGraphs; }

    // The tree 0 (troop), 1 (trap) or 2 (resource); null for another number.
    CCArray* getGraph(int32_t tree) const;

protected:
    ResearchGraphCache() = default;
    ~ResearchGraphCache() override;

private:
    CCArray* m_troopGraphs = nullptr;
    CCArray* m_trapGraphs = nullptr;
    CCArray* m_resourceGraphs = nullptr;
};
