/*
 * Drives the resource registry through both of its routes and watches the outcome in the
 * registry's lists and the engine's texture cache. A declaration is loaded directly with load()
 * and unload(), or queued with queueLoad() and queueUnload() and carried out by runPendingLoads()
 * and runPendingUnloads(). Loads of one name share a record in the loaded list, and that record's
 * retain count says how many hold it. The lists are static state, so the fixture creates them
 * before a test and frees them after it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine.h"
#include "framework/MIResource.h"
#include "game/framework/FrameworkTestSupport.h"
#include "support/GLTestContext.h"

namespace {

// The registry's lists over a resource folder holding "red.png", with a GL context for textures.
class MIResourceTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function. Without this check
        // the lines below would run without a GL context.
        if (HasFatalFailure()) return;
        // The texture size limit comes from the GPU.
        CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        folders = std::make_unique<GameFolders>();
        folders->resources.write("red.png", redPng());
        // Both files hold the same picture, so the tests tell them apart by name alone.
        folders->resources.write("blue.png", redPng());
        MIResource::initResourceLists();
    }

    void TearDown() override
    {
        MIResource::freeResourceLists();
        // Drops the reference that declare() got from new. The lists are freed before this, while
        // the declarations still exist.
        for (MIResource* declaration : declarations) declaration->release();
        SimpleAudioEngine::end();
        // Autoreleased objects go before the caches are purged, so a texture they hold is released
        // while the GL context is still there. The base TearDown comes last for the same reason.
        CCPoolManager::sharedPoolManager()->pop();
        CCTextureCache::purgeSharedTextureCache();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCConfiguration::purgeConfiguration();
        folders.reset();
        GLTest::TearDown();
    }

    // The test keeps the reference from new until TearDown, so a declaration can still be asked
    // for its flag after it was unloaded and has left the lists.
    MIResource* declare(int type, const char* name, bool persistent = false)
    {
        auto* declaration = new MIResource(type, name, persistent);
        declarations.push_back(declaration);
        return declaration;
    }

    static bool cached(const char* image)
    {
        return CCTextureCache::sharedTextureCache()->textureForKey(image) != nullptr;
    }

    // The number of references to the loaded record, or 0 when there is no record. The list's own
    // reference is among them: one load gives 1, a second load of the same name gives 2.
    static unsigned int holders(const char* name)
    {
        MIResource* record = MIResource::findByName(name, MIResource::loadedList());
        return record != nullptr ? record->retainCount() : 0;
    }

    std::unique_ptr<GameFolders> folders;
    std::vector<MIResource*> declarations;
};

TEST_F(MIResourceTest, TwoLayersShareOneRecordAndTheImageLeavesWithTheLast)
{
    MIResource* first = declare(MIResource::kImage, "red.png");
    MIResource* second = declare(MIResource::kImage, "red.png");
    EXPECT_EQ(first->load(), 1);
    EXPECT_EQ(second->load(), 1);
    EXPECT_TRUE(first->isLoaded());
    EXPECT_TRUE(second->isLoaded());
    ASSERT_EQ(MIResource::loadedList()->count(), 1u);
    // Two declarations, one record: the second load() adds a reference to the record instead of a
    // second entry. The two unloads below take the count from 2 to 1 to 0, and the texture leaves
    // the cache only at the last step.
    EXPECT_EQ(holders("red.png"), 2u);
    EXPECT_TRUE(cached("red.png"));

    first->unload();
    EXPECT_FALSE(first->isLoaded());
    EXPECT_EQ(holders("red.png"), 1u);
    EXPECT_TRUE(cached("red.png"));

    second->unload();
    EXPECT_EQ(MIResource::loadedList()->count(), 0u);
    EXPECT_FALSE(cached("red.png"));

    // Once more changes nothing but the flag.
    second->setLoaded(true);
    second->unload();
    EXPECT_FALSE(second->isLoaded());
}

TEST_F(MIResourceTest, OneLayerDeclaringAnImageTwiceQueuesItOnce)
{
    MIResource* first = declare(MIResource::kImage, "red.png");
    MIResource* again = declare(MIResource::kImage, "red.png");
    MIResource* other = declare(MIResource::kImage, "blue.png");
    EXPECT_EQ(MIResource::queueLoad(first), 1);
    // The name already waits in the pending list, so the second declaration is turned away with 0.
    // The result tells whether something was queued, not whether it was loaded.
    EXPECT_EQ(MIResource::queueLoad(again), 0);
    EXPECT_EQ(MIResource::queueLoad(other), 1);
    EXPECT_EQ(MIResource::runPendingLoads(), 2);
    EXPECT_EQ(MIResource::pendingLoadList()->count(), 0u);
    EXPECT_TRUE(first->isLoaded());
    // The declaration that was turned away keeps a clear flag although its image is now loaded.
    // That flag is what later keeps queueUnload() from giving back a reference it never took.
    EXPECT_FALSE(again->isLoaded());

    // Only what was loaded is queued for unloading, so the count stays balanced.
    MIResource::queueUnload(first);
    MIResource::queueUnload(other);
    MIResource::runPendingUnloads();
    EXPECT_EQ(MIResource::loadedList()->count(), 0u);
    EXPECT_FALSE(cached("red.png"));
    MIResource::queueUnload(again);
    EXPECT_EQ(MIResource::pendingUnloadList()->count(), 0u);
}

TEST_F(MIResourceTest, ResidentFilesAreLoadedOnceAndStay)
{
    MIResource* resident = declare(MIResource::kImage, "red.png", true);
    EXPECT_EQ(MIResource::queueLoad(resident), 1);
    EXPECT_EQ(MIResource::runPendingLoads(), 1);
    EXPECT_EQ(MIResource::residentList()->count(), 1u);

    MIResource* later = declare(MIResource::kImage, "red.png", true);
    // The file is resident by now, so both ways of queueing refuse a new persistent declaration of
    // it, and the run that follows finds nothing to do.
    EXPECT_EQ(MIResource::queueLoadUnlessResident(later), 0);
    EXPECT_EQ(MIResource::queueLoad(later), 0);
    EXPECT_EQ(MIResource::runPendingLoads(), 0);

    // A resident record is held by both lists; unloading it never frees it.
    resident->unload();
    resident->unload();
    EXPECT_EQ(MIResource::loadedList()->count(), 1u);
    // One reference belongs to the loaded list and one to the resident list. Two unloads leave
    // both in place, so the count stays at 2.
    EXPECT_EQ(holders("red.png"), 2u);
    EXPECT_TRUE(cached("red.png"));
}

TEST_F(MIResourceTest, AnImageThatCannotLoadMakesNoRecordAndIsNotRetried)
{
    MIResource* missing = declare(MIResource::kImage, "missing.png");
    // Queueing does not look for the file and answers 1. The failure shows only in the run, which
    // counts 0 loads yet still empties the pending list, so a later run does not meet the same
    // entry again.
    EXPECT_EQ(MIResource::queueLoad(missing), 1);
    EXPECT_EQ(MIResource::runPendingLoads(), 0);
    EXPECT_FALSE(missing->isLoaded());
    EXPECT_EQ(MIResource::loadedList()->count(), 0u);
    EXPECT_EQ(MIResource::pendingLoadList()->count(), 0u);
}

TEST_F(MIResourceTest, SoundsAndSheetsAreMarkedLoadedAndMusicStaysWithTheEngine)
{
    MIResource* music = declare(MIResource::kMusic, "music/absent.mp3");
    MIResource* effect = declare(MIResource::kEffect, "sfx/absent.wav");
    MIResource* sheet = declare(MIResource::kSpriteSheet, "sheet.plist");
    // The fixture writes none of these three files, and load() still answers 1. For these types
    // the result says that the resource was recorded, not that its file was found.
    for (MIResource* resource : {music, effect, sheet}) EXPECT_EQ(resource->load(), 1);
    EXPECT_EQ(MIResource::loadedList()->count(), 3u);
    for (MIResource* resource : {music, effect, sheet}) resource->unload();
    EXPECT_EQ(MIResource::loadedList()->count(), 0u);
}

TEST_F(MIResourceTest, ListsAreFoundByExactNameAndFreedOnce)
{
    MIResource* image = declare(MIResource::kImage, "red.png");
    image->load();
    EXPECT_EQ(MIResource::findByName("RED.png", MIResource::loadedList()), nullptr);
    EXPECT_NE(MIResource::findByName("red.png", MIResource::loadedList()), nullptr);
    EXPECT_EQ(MIResource::findByName("red.png", nullptr), nullptr);
    // Removing a name that is not in the list leaves the list as it is.
    MIResource::removeByName("blue.png", MIResource::loadedList());
    EXPECT_EQ(MIResource::loadedList()->count(), 1u);
    MIResource::removeByName("red.png", MIResource::loadedList());
    EXPECT_EQ(MIResource::loadedList()->count(), 0u);

    MIResource::freeResourceLists();
    // The first call leaves the list pointers null, so a repeated call has nothing to free.
    // TearDown relies on this, as it frees the lists once more.
    MIResource::freeResourceLists();
    EXPECT_EQ(MIResource::loadedList(), nullptr);
}

}  // namespace
