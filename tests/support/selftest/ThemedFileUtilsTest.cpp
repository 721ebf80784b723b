#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine.h"
#include "support/GLTestContext.h"
#include "support/ImageFixtures.h"
#include "support/TemporaryFolder.h"
#include "support/ThemedFileUtils.h"

namespace {

// A resource root and a theme folder of their own; every cache the test fills is emptied again.
class ThemedFileUtilsTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure()) return;
        // The texture size limit comes from the context.
        CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        CCFileUtils::purgeFileUtils();
        const std::string png = fixtures::pngBytes(2, 2, fixtures::solid(2, 2, {0, 0, 255, 255}), true);
        for (const char* name : {"tag_gold.png", "bg_popup_1.png", "poker.plist", "char_map_blue.fnt", "click.mp3",
                                 "gamedata.xml", "help_marches.hlp"})
            theme.write(name, png);
        resources.write("bg_popup_1.png", png);
        resources.write("gamedata.xml", "<data/>");
    }
    void TearDown() override
    {
        CCTextureCache::purgeSharedTextureCache();
        CCConfiguration::purgeConfiguration();
        CCFileUtils::purgeFileUtils();
        GLTest::TearDown();
    }

    static std::string fullPath(const char* name) { return CCFileUtils::sharedFileUtils()->fullPathForFilename(name); }

    TemporaryFolder resources;
    TemporaryFolder theme;
    ScopedEnvironment root{"BRENNMAR_RESOURCES", resources.path()};
};

TEST_F(ThemedFileUtilsTest, PicturesNobodyElseHasComeFromTheThemeButNothingIsLoadedByFindingIt)
{
    ThemedFileUtils::Fallback fallback(theme.path());
    CCFileUtils::sharedFileUtils()->setSearchPaths({"cn/"});
    struct Case
    {
        const char* name;
        std::string expected;
    };
    const Case cases[] = {
        {"tag_gold.png", theme.file("tag_gold.png")},          // only the theme has it
        {"bg_popup_1.png", resources.file("bg_popup_1.png")},  // the resources' own copy wins
        {"poker.plist", theme.file("poker.plist")},            // sprite sheets and bitmap fonts too
        {"char_map_blue.fnt", theme.file("char_map_blue.fnt")},
        {"click.mp3", "click.mp3"},  // never sounds, data files or help pages
        {"help_marches.hlp", "help_marches.hlp"},
        {"gamedata.xml", resources.file("gamedata.xml")},
        {"missing.png", "missing.png"},
        {"../tag_gold.png", "../tag_gold.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(fullPath(c.name), c.expected) << c.name;

    // A screen that only looks an image up finds it loaded only once something loaded it.
    EXPECT_EQ(CCTextureCache::sharedTextureCache()->textureForKey("tag_gold.png"), nullptr);
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage("tag_gold.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 2u);
    EXPECT_EQ(CCTextureCache::sharedTextureCache()->textureForKey("tag_gold.png"), texture);

    // A picture the test writes afterwards wins over the theme's.
    resources.write("tag_gold.png", fixtures::pngBytes(4, 4, fixtures::solid(4, 4, {255, 0, 0, 255}), true));
    EXPECT_EQ(fullPath("tag_gold.png"), resources.file("tag_gold.png"));
}

TEST_F(ThemedFileUtilsTest, TheThemeOutlivesAPurgeThatReinstatesItAndEndsWithTheFallback)
{
    {
        ThemedFileUtils::Fallback fallback(theme.path());
        CCFileUtils::sharedFileUtils()->setSearchPaths({"cn/"});
        CCFileUtils::purgeFileUtils();
        ThemedFileUtils::reinstate();
        EXPECT_EQ(fullPath("tag_gold.png"), theme.file("tag_gold.png"));

        // Swapped in over a live instance, the search paths carry over.
        CCFileUtils::purgeFileUtils();
        CCFileUtils::sharedFileUtils()->setSearchPaths({"cn/"});
        ThemedFileUtils::reinstate();
        EXPECT_EQ(CCFileUtils::sharedFileUtils()->getSearchPaths(), (std::vector<std::string>{"cn/", ""}));
        EXPECT_EQ(fullPath("tag_gold.png"), theme.file("tag_gold.png"));
    }
    EXPECT_EQ(CCFileUtils::sharedFileUtils()->getSearchPaths(), (std::vector<std::string>{"cn/", ""}));
    EXPECT_EQ(fullPath("tag_gold.png"), "tag_gold.png");
    CCFileUtils::purgeFileUtils();
    ThemedFileUtils::reinstate();
    EXPECT_EQ(fullPath("tag_gold.png"), "tag_gold.png");
}

TEST_F(ThemedFileUtilsTest, ALackingPictureFailsToLoadAndOnlyTheNamesSearchedForCountAsAsked)
{
    ThemedFileUtils::Fallback fallback(theme.path());
    CCTextureCache* textures = CCTextureCache::sharedTextureCache();
    ASSERT_NE(textures->addImage("tag_gold.png"), nullptr);
    {
        const ThemedFileUtils::Lacking lacking({"tag_gold.png", "bg_popup_1.png"});
        // Dropping what was loaded is no screen asking.
        EXPECT_TRUE(lacking.asked().empty());
        EXPECT_EQ(textures->textureForKey("tag_gold.png"), nullptr);
        EXPECT_EQ(textures->addImage("tag_gold.png"), nullptr);
        EXPECT_EQ(fullPath("tag_gold.png"), "tag_gold.png");
        // Other names are found as before and are not recorded.
        EXPECT_EQ(fullPath("poker.plist"), theme.file("poker.plist"));
        EXPECT_EQ(lacking.asked(), (std::set<std::string>{"tag_gold.png"}));
    }
    // Loaded again once the bundle has it again.
    EXPECT_NE(textures->textureForKey("tag_gold.png"), nullptr);
    EXPECT_EQ(fullPath("bg_popup_1.png"), resources.file("bg_popup_1.png"));
}

}  // namespace
