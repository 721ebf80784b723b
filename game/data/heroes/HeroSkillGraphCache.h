#pragma once

#include "core/CCObject.h"
#include "data/SharedDataCache.h"
#include "framework/MICanLoad.h"

class CCArray;

// The layout of the hero's skill tree ("hero_skill_graph.xml"): nodes, lines and skill buttons
// in file order.
class HeroSkillGraphCache : public CCObject, public MICanLoad
{
public:
    static HeroSkillGraphCache* sharedHeroSkillGraphCache()
    {
        return SharedDataCache<HeroSkillGraphCache>::get();
    }
    static void purgeSharedHeroSkillGraphCache() { SharedDataCache<HeroSkillGraphCache>::purge(); }

    // 0, logged as "HeroSkillGrap failed to init", only when the file is missing or not XML (the
    // layout held before stays); an element that cannot be read is logged and left out.
    int load() override;
    void unload() override;
    // HeroSkillGraph, HeroSkillGraphLine and HeroSkillGraphSkill; null before the first load.
    virtual CCArray* getGraphs() const { return m_graphs; }

protected:
    friend class SharedDataCache<HeroSkillGraphCache>;
    HeroSkillGraphCache() = default;
    ~HeroSkillGraphCache() override;

private:
    CCArray* m_graphs = nullptr;
};
