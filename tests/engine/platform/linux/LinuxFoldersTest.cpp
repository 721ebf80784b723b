/*
 * Checks how the game's folders are derived from environment variables, with fallbacks under the
 * home folder or beside the executable, and how missing folders are made. Variables are set
 * through ScopedEnvironment and most paths lie in a TemporaryFolder, which keeps the tests off the
 * user's own folders. The folder getters are expected to return paths ending in a slash.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "platform/linux/LinuxFolders.h"
#include "support/TemporaryFolder.h"

TEST(LinuxFoldersTest, FollowsTheXdgVariablesWithHomeFallbacks)
{
    TemporaryFolder home;
    ScopedEnvironment homeVariable("HOME", home.path());
    using Getter = std::string (*)();
    const struct
    {
        const char* variable;
        Getter folder;
        const char* fallback;
    } folders[] = {
        {"XDG_DATA_HOME", LinuxFolders::documents, ".local/share/brennmar/"},
        {"XDG_CACHE_HOME", LinuxFolders::caches, ".cache/brennmar/"},
        {"XDG_CONFIG_HOME", LinuxFolders::preferences, ".config/brennmar/"},
    };
    for (const auto& f : folders) {
        {
            ScopedEnvironment set(f.variable, home.file("xdg"));
            EXPECT_EQ(f.folder(), home.file("xdg/brennmar/")) << f.variable;
        }
        {
            // A slash already there must not be doubled.
            ScopedEnvironment trailingSlash(f.variable, home.file("xdg/"));
            EXPECT_EQ(f.folder(), home.file("xdg/brennmar/")) << f.variable;
        }
        for (const std::optional<std::string>& ignored :
             {std::optional<std::string>(), std::optional<std::string>(""),
              std::optional<std::string>("relative/dir")}) {
            // Unset, empty and relative values all lead to the fallback; the XDG rules call for
            // absolute paths.
            ScopedEnvironment unset(f.variable, ignored);
            EXPECT_EQ(f.folder(), home.file(f.fallback))
                << f.variable << " = " << ignored.value_or("(unset)");
        }
    }
}

TEST(LinuxFoldersTest, DocumentsFolderIsCreated)
{
    TemporaryFolder home;
    ScopedEnvironment data("XDG_DATA_HOME", home.file("deep/data"));
    const std::string folder = LinuxFolders::documents();
    struct stat info;
    // Neither "deep" nor "deep/data" existed, so asking for the path must have made the whole
    // chain.
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

TEST(LinuxFoldersTest, ResourcesComeFromTheVariableOrBesideTheExecutable)
{
    {
        ScopedEnvironment set("BRENNMAR_RESOURCES", "/opt/game/res");
        EXPECT_EQ(LinuxFolders::resources(), "/opt/game/res/");
    }
    ScopedEnvironment unset("BRENNMAR_RESOURCES", std::nullopt);
    char executable[4096] = {};
    // readlink writes no terminating zero; the zeroed buffer and the byte held back supply it.
    ASSERT_GT(readlink("/proc/self/exe", executable, sizeof(executable) - 1), 0);
    std::string expected = executable;
    // Keeps everything up to the last slash: "/build/tests/run" gives "/build/tests/Resources/".
    expected = expected.substr(0, expected.find_last_of('/') + 1) + "Resources/";
    EXPECT_EQ(LinuxFolders::resources(), expected);
}

TEST(LinuxFoldersTest, MakeFoldersCreatesParentsAndRefusesFiles)
{
    TemporaryFolder root;
    EXPECT_TRUE(LinuxFolders::makeFolders(root.file("a/b/c")));
    // A folder that already exists counts as success, with or without the closing slash.
    EXPECT_TRUE(LinuxFolders::makeFolders(root.file("a/b/c/")));
    EXPECT_TRUE(TemporaryFolder::exists(root.file("a/b/c")));

    root.write("file", "x");
    EXPECT_FALSE(LinuxFolders::makeFolders(root.file("file")));
    // A plain file cannot serve as a parent either.
    EXPECT_FALSE(LinuxFolders::makeFolders(root.file("file/below")));
    EXPECT_FALSE(LinuxFolders::makeFolders(""));
}
