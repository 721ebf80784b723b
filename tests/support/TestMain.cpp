#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "support/DecodedImageCache.h"
#include "support/RunCasesLastToFirst.h"
#include "support/SoundDeviceWatch.h"

// Sanitizer options and suppressions: cmake/SanitizerDefaults.cpp, compiled into every executable.

int main(int argc, char** argv)
{
    // No display and no sound card needed, unless the caller chose otherwise (e.g. xvfb-run with x11).
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    // The software GL driver rasterises on the test's own thread: its worker threads bought nothing
    // for the tests' small frames on a machine of two cores, and every thread alive when the leak
    // checker stops the process is one more it may trip over.
    setenv("LP_NUM_THREADS", "0", 0);
    // Tests point HOME and the XDG folders at temporary ones, where the software GL driver would
    // compile every shader again in every test process. Its cache goes beside the test binary
    // instead, shared by all of them; what is drawn is the same.
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        const std::string binary(self, static_cast<size_t>(length));
        setenv("MESA_SHADER_CACHE_DIR", (binary.substr(0, binary.rfind('/') + 1) + "driver-cache").c_str(), 0);
    }
    // --last_to_first: the selected cases in this process from the last to the first (see
    // RunCasesLastToFirst.h), as CI runs each binary.
    bool lastToFirst = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--last_to_first") == 0) {
            lastToFirst = true;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argv[kept] = nullptr;
    argc = kept;
    testing::InitGoogleTest(&argc, argv);
    // Every screen test loads the same art again: each picture is decoded once per process (and
    // still loaded, uploaded and registered by every test as the application does).
    CCDecodedImageStore::install(&DecodedImageCache::forTests());
    // After the result printer, so that a test it fails is printed as failed.
    testing::UnitTest::GetInstance()->listeners().Append(new SoundDeviceWatch);
    const int result = lastToFirst ? runCasesLastToFirst() : RUN_ALL_TESTS();
    lookForLeaksNow();
    return result;
}
