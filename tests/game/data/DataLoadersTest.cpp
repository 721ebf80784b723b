/*
 * Registers the game's data loaders and loads each one against the sample bundle: twice from the
 * bundled files, then once from truncated copies in the writable folder. A helper pairs each
 * registered object with its row in the shared loading order by comparing demangled class names.
 * That row's index then serves both to check the order of registration and to find the cache's
 * file. Teardown unloads and purges the shared caches, so that no loaded data reaches the next
 * test.
 */
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "data/BoostCache.h"
#include "data/DataLoaders.h"
#include "data/GameData.h"
#include "data/RandomNameCache.h"
#include "data/ServerInfoCache.h"
#include "data/StringResCache.h"
#include "data/VIPCache.h"
#include "data/campaign/CampaignCache.h"
#include "data/campaign/CampaignEnemyCache.h"
#include "data/campaign/CampaignSkillCache.h"
#include "data/chat/BanWordCache.h"
#include "data/chat/ChatChannelCache.h"
#include "data/city/BuildingCache.h"
#include "data/city/PrisonerParam.h"
#include "data/city/ResearchCache.h"
#include "data/city/ResearchGraphCache.h"
#include "data/city/WonderParam.h"
#include "data/features/FeatureUnlockCache.h"
#include "data/gear/GearCache.h"
#include "data/gear/GearCraftCache.h"
#include "data/help/HelpGroupCache.h"
#include "data/heroes/HeroSkillCache.h"
#include "data/heroes/HeroSkillGraphCache.h"
#include "data/items/ItemCache.h"
#include "data/items/ScrollCache.h"
#include "data/items/Shop.h"
#include "data/map/MapLairCache.h"
#include "data/quests/DailyRewardCache.h"
#include "data/quests/EventCache.h"
#include "data/quests/QuestGroupCache.h"
#include "data/troops/TroopCache.h"
#include "engine.h"
#include "framework/AppDelegate.h"
#include "framework/MICanLoad.h"
#include "framework/PlatformParamCache.h"
#include "framework/Profile.h"
#include "game/data/DataTestSupport.h"
#include "game/data/SampleGameData.h"
#include "support/SampleDataFiles.h"

namespace {

// The loading order: each cache with its file.
constexpr const auto& kOrder = SampleDataFiles::kLoadOrder;
// The constant above is a reference to the array itself, so sizeof gives the size of the whole
// table and the division gives its number of rows.
constexpr int kOrderLength = sizeof kOrder / sizeof kOrder[0];

std::string className(CCObject* object)
{
    int status = 0;
    // The demangler allocates its result with malloc, so the pointer frees it with std::free. When
    // demangling fails, the raw type name is returned, which then matches no row of the table.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(*object).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name != nullptr ? name.get() : typeid(*object).name();
}

// The registered loaders with their places in the loading order (-1 when unknown).
struct Registered
{
    MICanLoad* loader;
    std::string name;
    // Used later as an index into the loading order, so -1 has to be ruled out before any lookup.
    int place;
};

class DataLoadersTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // The next test finds new caches; the saved accounts, which stay, at least hold none.
        for (const Registered& entry : registered()) entry.loader->unload();
        // The unloading comes first, while the caches in the list still exist. The pool is popped
        // last, so that objects autoreleased during the purges are released as well.
        purgeDataCaches();
        Profile::purgeSharedProfile();
        CCPoolManager::sharedPoolManager()->pop();
    }

    static std::vector<Registered> registered()
    {
        std::vector<Registered> result;
        CCArray* loaders = getDataLoaders();
        for (unsigned int i = 0; i < loaders->count(); ++i) {
            CCObject* object = loaders->objectAtIndex(i);
            // This casts across from the engine's base class to the loader interface. It gives
            // null for an object that does not implement the interface, which the test asserts
            // against.
            Registered entry{dynamic_cast<MICanLoad*>(object), className(object), -1};
            for (int place = 0; place < kOrderLength; ++place) {
                if (entry.name == kOrder[place].cache) entry.place = place;
            }
            result.push_back(entry);
        }
        return result;
    }
};

TEST_F(DataLoadersTest, EveryRegisteredCacheLoadsTheSampleBundleInOrderAndPrefersTheWritableCopy)
{
    registerDataLoaders();
    // Registering again adds nothing.
    const unsigned int count = getDataLoaders()->count();
    registerDataLoaders();
    ASSERT_EQ(getDataLoaders()->count(), count);

    const std::vector<Registered> loaders = registered();
    // A lower bound keeps the loops below from passing on an empty or nearly empty list.
    ASSERT_GE(loaders.size(), 9u);
    // Starting at -1 lets place 0 pass. Places such as 0, 2, 5 are accepted, since gaps are
    // allowed, but a repeated or smaller place fails.
    int previous = -1;
    for (const Registered& entry : loaders) {
        ASSERT_NE(entry.loader, nullptr) << entry.name;
        ASSERT_GE(entry.place, 0) << entry.name << " is not in the loading order";
        EXPECT_GT(entry.place, previous) << entry.name << " is out of order";
        previous = entry.place;
    }

    SampleBundle bundle;
    // The saved accounts live in the writable folder only; a new user has none.
    bundle.download("accounts.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<accounts/>\n");
    // The second pass loads over caches that are already filled, which must succeed just like the
    // first.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Registered& entry : loaders) {
            SCOPED_TRACE(entry.name);
            EXPECT_EQ(entry.loader->load(), 1);
            // Every file of a registered cache ships in the bundle, but for the user's own.
            if (std::string(kOrder[entry.place].file) != "accounts.xml") {
                EXPECT_FALSE(SampleBundle::sampleFile(kOrder[entry.place].file).empty())
                    << kOrder[entry.place].file;
            }
        }
    }

    // A copy in the writable folder is the one read: a cut one fails each load.
    for (const Registered& entry : loaders) {
        // The user's own accounts file has no sample, so it gets a lone "<". Any other file keeps
        // its first half: 1000 bytes become the first 500, which leaves the XML unclosed.
        const std::string sample = SampleBundle::sampleFile(kOrder[entry.place].file);
        bundle.download(kOrder[entry.place].file, sample.empty() ? "<" : sample.substr(0, sample.size() / 2));
    }
    for (const Registered& entry : loaders) {
        SCOPED_TRACE(entry.name);
        // Each load has its own capture, so the message found must come from this cache and not
        // from an earlier one.
        CapturedLog log;
        EXPECT_EQ(entry.loader->load(), 0);
        EXPECT_NE(log.take().find("failed to init"), std::string::npos);
    }
}

}  // namespace
