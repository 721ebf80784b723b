#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/TemporaryFolder.h"

// CI's fuzz run passes as long as no target reports a finding: a driver that never reached the
// target's faults would pass it for ever. This one is tried on a target with planted faults.
#ifdef BRENNMAR_PLANTED_FUZZ_TARGET

namespace {

struct DriverRun
{
    int exitCode = -1;
    std::string output;
};

DriverRun runDriver(const TemporaryFolder& folder, const std::string& flags)
{
    const std::string log = folder.file("driver.log");
    const std::string command = std::string(BRENNMAR_PLANTED_FUZZ_TARGET) + " " + flags + " -artifact_prefix=" +
                                folder.file("found-") + " " + folder.file("seeds") + " >" + log + " 2>&1";
    const int status = std::system(command.c_str());
    DriverRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.output = TemporaryFolder::read(log).value_or("");
    return run;
}

TEST(FuzzReplayDriverTest, ReplaysEverySeedAndSavesTheOneThatFails)
{
    TemporaryFolder folder;
    folder.write("seeds/1", "hello");
    folder.write("seeds/2", "");
    const DriverRun clean = runDriver(folder, "-max_total_time=0 -print_final_stats=1");
    EXPECT_EQ(0, clean.exitCode) << clean.output;
    EXPECT_NE(std::string::npos, clean.output.find("stat::number_of_executed_units: 2")) << clean.output;

    folder.write("seeds/3", "ABC");
    const DriverRun aborted = runDriver(folder, "-max_total_time=0");
    EXPECT_NE(0, aborted.exitCode) << aborted.output;
    EXPECT_EQ("ABC", TemporaryFolder::read(folder.file("found-crash")).value_or("(none)")) << aborted.output;
}

TEST(FuzzReplayDriverTest, MutationsReachAFaultNoSeedHolds)
{
    TemporaryFolder folder;
    // One byte changed, or one put in front, reaches either fault; the fixed seed makes the run
    // the same each time, and the time limit only bounds a broken driver.
    folder.write("seeds/1", "xB");
    const DriverRun run = runDriver(folder, "-max_total_time=60 -seed=7");
    EXPECT_NE(0, run.exitCode) << run.output;
    const std::string found = TemporaryFolder::read(folder.file("found-crash")).value_or("");
    EXPECT_TRUE(found.rfind("AB", 0) == 0 || found.rfind("C", 0) == 0) << "saved: " << found << "\n" << run.output;
}

}  // namespace

#endif
