#pragma once

#include <cstdint>

#include "core/CCObject.h"
#include "framework/MICanLoad.h"

class CCArray;
class Research;

// The researches of "researches.xml".
class ResearchCache : public CCObject, public MICanLoad
{
public:
    static ResearchCache* sharedResearchCache();
    // Releases the shared instance (tests and teardown).
    static void purgeSharedResearchCache();

    // 0, logged as "Research failed to init", for a missing or malformed file (the researches
    // loaded before stay) or a failing research (those before it stay).
    int load() override;
    void unload() override;
    // Research, file order; null before the first load.
    virtual CCArray* getResearches() const { return m_researches; }

    // The first research with the id, or null.
    Research* getResearch(int32_t id) const;

protected:
    ResearchCache() = default;
    ~ResearchCache() override;

private:
    CCArray* m_researches = nullptr;
};
