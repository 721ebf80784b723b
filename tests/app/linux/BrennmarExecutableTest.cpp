#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/linux/AppProcess.h"
#include "support/TemporaryFolder.h"

namespace {

using app_process::Process;

// The environment of a new user: our own home, no folders or resource root of our own, no display
// and no sound card.
std::vector<std::string> newUserEnvironment(const std::string& home)
{
    return app_process::environmentWithout(
        {"HOME", "XDG_", "BRENNMAR_RESOURCES", "SDL_VIDEODRIVER", "ALSOFT_DRIVERS"},
        {"HOME=" + home, "SDL_VIDEODRIVER=offscreen", "ALSOFT_DRIVERS=null"});
}

TEST(BrennmarExecutableTest, StartsForANewUserAndEndsCleanlyOnSigterm)
{
    TemporaryFolder home;
    Process brennmar(BRENNMAR_EXECUTABLE, {}, newUserEnvironment(home.path()));
    ASSERT_TRUE(brennmar.started());
    ASSERT_TRUE(brennmar.waitForOutput("Engine: brennmar started", std::chrono::seconds(120))) << brennmar.out;
    // The settings came from the resources beside the executable.
    EXPECT_EQ(brennmar.out.find("failed to init"), std::string::npos) << brennmar.out;

    brennmar.signal(SIGTERM);
    const int status = brennmar.wait(std::chrono::seconds(120));
    ASSERT_NE(status, -1) << "still running after SIGTERM\n" << brennmar.out;
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << brennmar.err;
    EXPECT_NE(brennmar.out.find("Engine: brennmar stopped"), std::string::npos) << brennmar.out;
    EXPECT_EQ(brennmar.err.find("LeakSanitizer"), std::string::npos) << brennmar.err;
    EXPECT_EQ(brennmar.err.find("runtime error"), std::string::npos) << brennmar.err;
    // Its writable folder is the user's data folder.
    EXPECT_TRUE(TemporaryFolder::exists(home.file(".local/share/brennmar/push_registration_id")));
}

// Asked to quit while it is still starting (its window just opened, its data not loaded yet).
TEST(BrennmarExecutableTest, EndsCleanlyOnSigtermDuringItsStart)
{
    TemporaryFolder home;
    Process brennmar(BRENNMAR_EXECUTABLE, {}, newUserEnvironment(home.path()));
    ASSERT_TRUE(brennmar.started());
    ASSERT_TRUE(brennmar.waitForError("surface size", std::chrono::seconds(120))) << brennmar.err;
    brennmar.signal(SIGTERM);
    const int status = brennmar.wait(std::chrono::seconds(120));
    ASSERT_NE(status, -1) << "still running after SIGTERM\n" << brennmar.out;
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << brennmar.err;
    EXPECT_NE(brennmar.out.find("Engine: brennmar stopped"), std::string::npos) << brennmar.out;
}

}  // namespace
