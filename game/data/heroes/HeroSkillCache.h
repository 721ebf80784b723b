#pragma once

#include <cstdint>

#include "core/CCObject.h"
#include "data/SharedDataCache.h"
#include "framework/MICanLoad.h"

class CCArray;
class HeroSkill;

// The hero skills of "hero_skill.xml".
class HeroSkillCache : public CCObject, public MICanLoad
{
public:
    static HeroSkillCache* sharedHeroSkillCache() { return SharedDataCache<HeroSkillCache>::get(); }
    static void purgeSharedHeroSkillCache() { SharedDataCache<HeroSkillCache>::purge(); }

    // 0, logged as "HeroSkill failed to init", when the file is missing or not XML (the skills
    // held before stay) or a record fails (the records before it stay).
    int load() override;
    void unload() override;
    // Null before the first load.
    virtual CCArray* getHeroSkills() const { return m_heroSkills; }

    // The first skill of the id; null when there is none.
    HeroSkill* getHeroSkill(int32_t id) const;

protected:
    friend class SharedDataCache<HeroSkillCache>;
    HeroSkillCache() = default;
    ~HeroSkillCache() override;

private:
    CCArray* m_heroSkills = nullptr;
};
