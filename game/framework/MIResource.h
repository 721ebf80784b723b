#pragma once

#include "core/CCObject.h"
#include "framework/MICanLoad.h"

class CCArray;
class CCString;

// A file a layer needs (its declaration) and the registry's record of a loaded file. The registry
// loads each file into the engine once, counts its holders in the record's reference count, and
// drops it from the engine when the last holder unloads it, unless it is resident. Main thread
// only.
class MIResource : public CCObject, public MICanLoad
{
public:
    enum Type
    {
        kSpriteSheet = 0,
        kImage = 1,
        kEffect = 2,
        kMusic = 3,
    };

    MIResource(int type, const char* fileName, bool persistent);
    ~MIResource() override;

    // Loads the file unless the registry has it (then it gains a holder). 0 only for an image
    // that cannot be loaded.
    int load() override;
    // One holder fewer; the last one drops the file from the engine (music stays with the audio
    // engine). Clears the declaration's flag.
    void unload() override;

    virtual bool isLoaded() { return m_loaded; }
    virtual void setLoaded(bool loaded) { m_loaded = loaded; }
    virtual int getType() { return m_type; }
    virtual void setType(int type) { m_type = type; }
    virtual CCString* getName() { return m_name; }
    virtual void setName(CCString* name);
    virtual bool isPersistent() { return m_persistent; }
    virtual void setPersistent(bool persistent) { m_persistent = persistent; }

    // Registry records of resident files (loaded persistent ones, never removed), of loaded
    // files, and the declarations waiting to be loaded and unloaded. Null outside
    // initResourceLists .. freeResourceLists.
    static CCArray* residentList();
    static CCArray* loadedList();
    static CCArray* pendingLoadList();
    static CCArray* pendingUnloadList();

    // The first record of that name (byte comparison); null when none or no list.
    static MIResource* findByName(const char* fileName, CCArray* list);
    static void removeByName(const char* fileName, CCArray* list);
    // 1 when queued; 0 when the name is already pending or resident.
    static int queueLoad(MIResource* declaration);
    static int queueLoadUnlessResident(MIResource* declaration);
    // Queued only when the file is loaded.
    static void queueUnload(MIResource* declaration);
    // Has the images among the list's declarations (a list of MIResource) decoded on a worker
    // meanwhile, so that their loads, in the list's order, only upload them.
    static void prefetchImages(CCArray* list);
    // Returns how many loads succeeded; the pending list is emptied either way.
    static int runPendingLoads();
    static void runPendingUnloads();
    static void initResourceLists();
    // Leaves the engine's caches as they are. A second call does nothing.
    static void freeResourceLists();

private:
    bool loadIntoEngine();
    void unloadFromEngine();

    bool m_loaded = false;
    int m_type = 0;
    CCString* m_name = nullptr;
    bool m_persistent = false;
};
