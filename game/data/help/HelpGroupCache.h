#pragma once

#include "core/CCObject.h"
#include "framework/MICanLoad.h"

class CCArray;

// The help index ("help_groups.xml"): groups of topics; a topic's file is read by Help.
class HelpGroupCache : public CCObject, public MICanLoad
{
public:
    static HelpGroupCache* sharedHelpGroupCache();
    static void purgeSharedHelpGroupCache();

    // 0, logged as "HelpGroup failed to init", when the file is missing or not XML (the groups
    // stay) or a group fails (the groups before it stay).
    int load() override;
    void unload() override;
    // HelpGroups in file order; null before the first load.
    virtual CCArray* getGroups() { return m_groups; }

protected:
    HelpGroupCache() = default;
    ~HelpGroupCache() override;

private:
    CCArray* m_groups = nullptr;
};
