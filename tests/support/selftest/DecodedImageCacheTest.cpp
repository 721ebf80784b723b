#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

#include "engine.h"
#include "support/DecodedImageCache.h"
#include "support/ImageFixtures.h"
#include "support/TemporaryFolder.h"

namespace {

using fixtures::Rgba;

// A 2x2 PNG of one colour, padded after its end to a fixed length (decoders stop at the end
// chunk), so that files of different colours can have the same size.
std::string solidPng(Rgba colour)
{
    std::string bytes = fixtures::pngBytes(2, 2, fixtures::solid(2, 2, colour), false);
    bytes.resize(256, '\0');
    return bytes;
}

struct timespec modifiedTime(const std::string& path)
{
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_mtim;
}

// Rewrites the file, then gives it back the modification time it had.
void rewriteKeepingTime(const TemporaryFolder& folder, const std::string& name, const std::string& bytes)
{
    const struct timespec before = modifiedTime(folder.file(name));
    folder.write(name, bytes);
    const struct timespec times[2] = {before, before};
    utimensat(AT_FDCWD, folder.file(name).c_str(), times, 0);
}

// The red channel of the file's first pixel as loaded through the image loader; -1 when it fails.
int redOf(const std::string& path)
{
    CCImage image;
    if (!image.initWithImageFile(path.c_str(), CCImage::kFmtPng)) return -1;
    const int red = image.getData()[0];
    // Scribbling on a loaded image must not reach the kept pixels.
    std::memset(image.getData(), 7, 4);
    return red;
}

// Installs a cache of the given folder in place of the test main's one for the scope.
class DecodedImageCacheTest : public testing::Test
{
protected:
    void SetUp() override { CCDecodedImageStore::install(&cache); }
    void TearDown() override { CCDecodedImageStore::install(previous); }

    TemporaryFolder kept;
    TemporaryFolder elsewhere;
    CCDecodedImageStore* previous = CCDecodedImageStore::installed();
    DecodedImageCache cache{{kept.path()}};
};

TEST_F(DecodedImageCacheTest, AFileIsDecodedAgainOnlyWhenItsSizeOrTimeChangedOrItLivesElsewhere)
{
    const std::string red = solidPng({200, 0, 0, 255});
    const std::string green = solidPng({0, 200, 0, 255});
    ASSERT_EQ(red.size(), green.size());
    kept.write("a.png", red);
    elsewhere.write("a.png", red);
    ASSERT_EQ(redOf(kept.file("a.png")), 200);
    ASSERT_EQ(redOf(elsewhere.file("a.png")), 200);

    // Same size and time: the kept pixels, not the file's new ones, and not the scribbled copy.
    rewriteKeepingTime(kept, "a.png", green);
    rewriteKeepingTime(elsewhere, "a.png", green);
    EXPECT_EQ(redOf(kept.file("a.png")), 200);
    EXPECT_EQ(redOf(elsewhere.file("a.png")), 0) << "a file outside the cached folders is always decoded";

    // A new time: decoded again.
    const struct timespec later[2] = {{1000000000, 0}, {1000000000, 0}};
    utimensat(AT_FDCWD, kept.file("a.png").c_str(), later, 0);
    EXPECT_EQ(redOf(kept.file("a.png")), 0);

    // A new size with the time put back: decoded again.
    const struct timespec time = modifiedTime(kept.file("a.png"));
    std::string longer = solidPng({90, 0, 0, 255});
    longer.resize(300, '\0');
    kept.write("a.png", longer);
    const struct timespec times[2] = {time, time};
    utimensat(AT_FDCWD, kept.file("a.png").c_str(), times, 0);
    EXPECT_EQ(redOf(kept.file("a.png")), 90);
}

}  // namespace
