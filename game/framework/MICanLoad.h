#pragma once

// Anything the game loads from data files or settings: caches, settings, resources. Loaders are
// registered with addDataLoader and loaded in that order by the loading screen.
class MICanLoad
{
public:
    virtual ~MICanLoad() = default;
    // 1 on success, 0 on failure (already logged). A load first drops what was loaded before.
    virtual int load() = 0;
    virtual void unload() = 0;
};
