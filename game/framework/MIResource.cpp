/*
 * Shares loaded files between screens by counting references. Screens queue declarations, and
 * runPendingLoads and runPendingUnloads then carry them out. The first load of a name puts the
 * file into the engine and adds a record to the loaded list; later loads only retain that record,
 * and unloads release it until the last one removes the file. All four lists must exist, through
 * initResourceLists, before anything is queued or loaded.
 */
#include "framework/MIResource.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "core/textures/CCTextureCache.h"
#include "core/audio/SimpleAudioEngine.h"
#include "scene/CCSpriteFrameCache.h"

namespace {

// Records of persistent files, which stay loaded; each is in the loaded list too.
CCArray* s_resident = nullptr;
// One record per file name in the engine; the record's reference count tells how many loads are
// open.
CCArray* s_loaded = nullptr;
// Declarations waiting for a load, at most one per name.
CCArray* s_pendingLoad = nullptr;
CCArray* s_pendingUnload = nullptr;

CCArray* newList()
{
    auto* list = new CCArray();
    list->init();
    return list;
}

// Takes the pointer by reference so the static itself becomes null, which findByName treats as an
// empty list.
void freeList(CCArray*& list)
{
    if (list == nullptr) return;
    list->release();
    list = nullptr;
}

const char* nameOf(MIResource* resource)
{
    return resource->getName()->getCString();
}

}  // namespace

MIResource::MIResource(int type, const char* fileName, bool persistent)
    : m_type(type), m_name(new CCString(fileName)), m_persistent(persistent)
{
}

MIResource::~MIResource()
{
    if (m_name != nullptr) m_name->release();
}

void MIResource::setName(CCString* name)
{
    if (name == m_name) return;
    // The new name is retained before the old one is released, so the old one's release cannot
    // destroy it.
    if (name != nullptr) name->retain();
    if (m_name != nullptr) m_name->release();
    m_name = name;
}

// Only an image reports failure; the other types count as loaded whatever the engine did.
bool MIResource::loadIntoEngine()
{
    const char* name = nameOf(this);
    switch (m_type) {
        case kSpriteSheet:
            CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(name);
            return true;
        case kImage:
            return CCTextureCache::sharedTextureCache()->addImage(name) != nullptr;
        case kEffect:
            SimpleAudioEngine::sharedEngine()->preloadEffect(name);
            return true;
        case kMusic:
            SimpleAudioEngine::sharedEngine()->preloadBackgroundMusic(name);
            return true;
        default:
            return true;
    }
}

// Music falls under the default: nothing is removed for it, though its record still goes.
void MIResource::unloadFromEngine()
{
    const char* name = nameOf(this);
    switch (m_type) {
        case kSpriteSheet:
            CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(name);
            break;
        case kImage:
            CCTextureCache::sharedTextureCache()->removeTextureForKey(name);
            break;
        case kEffect:
            SimpleAudioEngine::sharedEngine()->unloadEffect(name);
            break;
        default:
            break;
    }
}

// For an ordinary file the record's count is 1 after the first load and 2 after the second. A
// persistent file starts at 2, one for each list, and reaches 3 with its second load.
int MIResource::load()
{
    if (MIResource* record = findByName(nameOf(this), s_loaded)) {
        record->retain();
    } else {
        // A failed load leaves no record behind, so a later attempt starts afresh.
        if (!loadIntoEngine()) return 0;
        // The record is a separate object, so references held on the declaration itself do not
        // disturb the count.
        auto* created = new MIResource(m_type, nameOf(this), m_persistent);
        s_loaded->addObject(created);
        if (m_persistent) s_resident->addObject(created);
        // Drops the creation reference, leaving the lists as the only owners.
        created->release();
    }
    m_loaded = true;
    return 1;
}

// Undoes one load of the name. An ordinary record at 2 drops to 1, and the next unload takes the
// file out of the engine. The declaration's m_loaded is not consulted, so each unload has to match
// an earlier load.
void MIResource::unload()
{
    MIResource* record = findByName(nameOf(this), s_loaded);
    if (record != nullptr) {
        if (findByName(nameOf(this), s_resident) == record) {
            // The resident list holds a reference too, and a resident file stays loaded.
            if (record->retainCount() > 2) record->release();
        } else if (record->retainCount() == 1) {
            // The engine is told first, because removing the record from the list drops its last
            // reference and destroys it, name included.
            record->unloadFromEngine();
            s_loaded->removeObject(record);
        } else {
            record->release();
        }
    }
    m_loaded = false;
}

void MIResource::prefetchImages(CCArray* list)
{
    std::vector<std::string> images;
    for (unsigned int i = 0; i < list->count(); ++i) {
        auto* resource = static_cast<MIResource*>(list->objectAtIndex(i));
        // A file with a record will not be read again by load, so prefetching it would be wasted.
        if (findByName(nameOf(resource), s_loaded) != nullptr) continue;
        if (resource->m_type == kImage) images.emplace_back(nameOf(resource));
        // A sheet's picture is the sheet's name with ".png" unless its file names another; the
        // sheet's load drops what it does not take.
        if (resource->m_type == kSpriteSheet) {
            const std::string sheet = nameOf(resource);
            const size_t dot = sheet.find_last_of('.');
            const size_t slash = sheet.find_last_of('/');
            // The last dot starts a suffix only if it comes after the last slash: "ui/main.plist"
            // gives "ui/main.png", while "v1.2/main" has no suffix and gives "v1.2/main.png".
            const bool suffixed = dot != std::string::npos && (slash == std::string::npos || dot > slash);
            images.push_back((suffixed ? sheet.substr(0, dot) : sheet) + ".png");
        }
    }
    CCTextureCache::sharedTextureCache()->prefetchImages(images);
}

CCArray* MIResource::residentList()
{
    return s_resident;
}

CCArray* MIResource::loadedList()
{
    return s_loaded;
}

CCArray* MIResource::pendingLoadList()
{
    return s_pendingLoad;
}

CCArray* MIResource::pendingUnloadList()
{
    return s_pendingUnload;
}

MIResource* MIResource::findByName(const char* fileName, CCArray* list)
{
    if (list == nullptr) return nullptr;
    for (unsigned int i = 0; i < list->count(); ++i) {
        auto* resource = static_cast<MIResource*>(list->objectAtIndex(i));
        if (std::strcmp(nameOf(resource), fileName) == 0) return resource;
    }
    return nullptr;
}

void MIResource::removeByName(const char* fileName, CCArray* list)
{
    // Drops only the list's reference; the engine keeps the file.
    if (MIResource* resource = findByName(fileName, list)) list->removeObject(resource);
}

int MIResource::queueLoad(MIResource* declaration)
{
    const char* name = nameOf(declaration);
    // A file that is loaded but not resident is queued all the same: its load then adds the
    // reference this user's later unload gives back.
    if (findByName(name, s_pendingLoad) != nullptr || findByName(name, s_resident) != nullptr) return 0;
    s_pendingLoad->addObject(declaration);
    return 1;
}

int MIResource::queueLoadUnlessResident(MIResource* declaration)
{
    if (findByName(nameOf(declaration), s_resident) != nullptr) return 0;
    return queueLoad(declaration);
}

void MIResource::queueUnload(MIResource* declaration)
{
    // Duplicates are kept on purpose of the count: a name queued twice is released twice. A name
    // without a record is skipped.
    if (findByName(nameOf(declaration), s_loaded) != nullptr) s_pendingUnload->addObject(declaration);
}

int MIResource::runPendingLoads()
{
    int loaded = 0;
    // A load may not queue more; the copy keeps the walk safe all the same.
    CCArray* pending = s_pendingLoad;
    pending->retain();
    for (unsigned int i = 0; i < pending->count(); ++i) {
        // A failed load is left out of the result, and the clearing below drops it from the queue
        // like the others, so it is not retried.
        if (static_cast<MIResource*>(pending->objectAtIndex(i))->load() != 0) ++loaded;
    }
    pending->removeAllObjects();
    pending->release();
    return loaded;
}

void MIResource::runPendingUnloads()
{
    CCArray* pending = s_pendingUnload;
    // Keeps the array itself alive for the whole walk, whatever happens to the static pointer.
    pending->retain();
    for (unsigned int i = 0; i < pending->count(); ++i) static_cast<MIResource*>(pending->objectAtIndex(i))->unload();
    pending->removeAllObjects();
    pending->release();
}

// Overwrites the four pointers, so a second call must follow freeResourceLists or the old lists
// leak.
void MIResource::initResourceLists()
{
    s_resident = newList();
    s_loaded = newList();
    s_pendingLoad = newList();
    s_pendingUnload = newList();
}

// Frees the records without calling unloadFromEngine, so the files themselves stay in the engine's
// caches.
void MIResource::freeResourceLists()
{
    freeList(s_resident);
    freeList(s_loaded);
    freeList(s_pendingLoad);
    freeList(s_pendingUnload);
}
