/*
 * Covers what Profile keeps in CCUserDefault, what it takes afresh from the build and the locale,
 * how it owns its strings, and how names map to numbers. The store outlives the Profile object, so
 * purging the singleton and loading again stands in for a restart of the game. For the same reason
 * the fixture resets both the object and the stored keys after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine.h"
#include "framework/Profile.h"
#include "game/framework/FrameworkTestSupport.h"

namespace {

class ProfileTest : public testing::Test
{
protected:
    void TearDown() override
    {
        Profile::purgeSharedProfile();
        // The store lives for the whole run: leave the keys as a new user has them.
        CCUserDefault* defaults = CCUserDefault::sharedUserDefault();
        defaults->setStringForKey("iap_receipts", "");
        defaults->setBoolForKey("is_sound_mute", false);
        defaults->setBoolForKey("is_music_mute", false);
        // Releases the autoreleased objects the test left behind, as the engine does at the end of
        // a frame.
        CCPoolManager::sharedPoolManager()->pop();
    }

    static std::vector<std::string> receipts(Profile* profile)
    {
        std::vector<std::string> texts;
        CCArray* list = profile->getIapReceipts();
        for (unsigned int i = 0; i < list->count(); ++i)
            texts.emplace_back(static_cast<CCString*>(list->objectAtIndex(i))->getCString());
        return texts;
    }

    GameFolders folders;
    // Pins the language to 2, so the results do not depend on the locale of the machine.
    ScopedLocale locale{"en_US.UTF-8"};
};

TEST_F(ProfileTest, ReceiptsRoundTrip)
{
    struct Case
    {
        const char* stored;
        std::vector<std::string> loaded;
        const char* saved;
    };
    // "&&&&" ends each receipt when saved. Loading drops empty pieces, so the doubled separator in
    // the second row yields no third receipt and is saved back once. A receipt stored without its
    // ending is still read and gains one on saving.
    const Case cases[] = {
        {"r1&&&&r2&&&&", {"r1", "r2"}, "r1&&&&r2&&&&"},
        {"r1&&&&&&&&r2&&&&", {"r1", "r2"}, "r1&&&&r2&&&&"},
        {"r1", {"r1"}, "r1&&&&"},
        {"", {}, ""},
        {"&&&&", {}, ""},
    };
    CCUserDefault* defaults = CCUserDefault::sharedUserDefault();
    Profile* profile = Profile::sharedProfile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        defaults->setStringForKey("iap_receipts", c.stored);
        EXPECT_EQ(profile->load(), 1);
        EXPECT_EQ(receipts(profile), c.loaded);
        // Overwritten so that the check below sees what save() wrote and not the text put there
        // before loading.
        defaults->setStringForKey("iap_receipts", "changed");
        profile->save();
        EXPECT_EQ(defaults->getStringForKey("iap_receipts"), c.saved);
    }
}

TEST_F(ProfileTest, SwitchesPersistAndTheBuildDecidesTheRest)
{
    Profile* profile = Profile::sharedProfile();
    profile->load();
    EXPECT_FALSE(profile->isSoundMute());
    EXPECT_FALSE(profile->isMusicMute());
    EXPECT_EQ(profile->getLoginType(), 20);
    EXPECT_EQ(profile->getLanguage(), 2);
    EXPECT_FALSE(profile->isOwnAccountLogin());
    EXPECT_STREQ(profile->getPushRegistrationId()->getCString(), "");

    profile->setSoundMute(true);
    // Login type and language are set to values the build would not give. After the reload they
    // are back at 20 and 2, while the mute switch is read from the store.
    profile->setLoginType(0);
    profile->setLanguage(1);
    profile->save();
    Profile::purgeSharedProfile();

    profile = Profile::sharedProfile();
    profile->load();
    EXPECT_TRUE(profile->isSoundMute());
    EXPECT_FALSE(profile->isMusicMute());
    EXPECT_EQ(profile->getLoginType(), 20);
    EXPECT_EQ(profile->getLanguage(), 2);
}

TEST_F(ProfileTest, StringSettersRetainTheNewValueAndReleaseTheOld)
{
    Profile* profile = Profile::sharedProfile();
    // Each string starts with a count of 1, which belongs to the test; a count of 2 means the
    // profile holds a reference too.
    auto* first = new CCString("member-1");
    auto* second = new CCString("member-2");
    profile->setPlatformUserId(first);
    EXPECT_EQ(first->retainCount(), 2u);
    // Setting the same object again must neither add a reference nor free the object on the way.
    profile->setPlatformUserId(first);
    EXPECT_EQ(first->retainCount(), 2u);
    profile->setPlatformUserId(second);
    EXPECT_EQ(first->retainCount(), 1u);
    EXPECT_EQ(second->retainCount(), 2u);
    EXPECT_EQ(profile->getPlatformUserId(), second);
    // Unloading gives up the profile's reference and clears the pointer, so only the test's own
    // reference is left to release.
    profile->unload();
    EXPECT_EQ(second->retainCount(), 1u);
    EXPECT_EQ(profile->getPlatformUserId(), nullptr);
    first->release();
    second->release();
}

TEST_F(ProfileTest, LoginTypeAndPlatformNames)
{
    // Names match whole and by case, so "G" and "gg" are unknown. "all" shares the -1 of unknown
    // names.
    const std::pair<const char*, int> loginTypes[] = {
        {"n", 0},  {"z", 1},   {"3", 2},  {"91", 3}, {"b", 5},  {"u", 8},  {"mi", 9},  {"dk", 10},  {"tb", 11},
        {"qq", 12}, {"wdj", 14}, {"o", 15}, {"h", 16}, {"a", 17}, {"g", 20}, {"4", 22}, {"all", -1}, {"G", -1},
        {"", -1},  {"gg", -1},
    };
    for (const auto& [name, value] : loginTypes) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Profile::getLoginTypeByName(name), value);
    }
    const std::pair<const char*, int> platforms[] = {{"win32", 0}, {"android", 1}, {"ios", 2}, {"all", -1},
                                                     {"linux", -1}, {"IOS", -1}};
    for (const auto& [name, value] : platforms) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Profile::getPlatformByName(name), value);
    }
    // 2 is the number of "ios" in the table above.
    EXPECT_EQ(Profile::getPlatform(), 2);
    EXPECT_EQ(Profile::getVersionCode(), 2);
}

}  // namespace
