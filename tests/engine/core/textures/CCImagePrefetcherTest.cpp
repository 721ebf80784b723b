#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine.h"
#include "support/ImageFixtures.h"
#include "support/TemporaryFolder.h"

namespace {

const std::vector<fixtures::Rgba> kRedThenBlue = {{255, 0, 0, 255}, {0, 0, 255, 255}};
const std::vector<fixtures::Rgba> kAllGreen = {{0, 255, 0, 255}, {0, 255, 0, 255}};

std::vector<unsigned char> decodedBytes(CCImage* image)
{
    const unsigned char* data = image->getData();
    return std::vector<unsigned char>(data, data + 4u * image->getWidth() * image->getHeight());
}

TEST(ImagePrefetcherTest, HandsOutWhatItDecodedAheadOnce)
{
    TemporaryFolder folder;
    const std::string early = folder.write("early.png", fixtures::pngBytes(2, 1, kRedThenBlue, false));
    const std::string garbage = folder.write("garbage.png", "not an image");
    const std::string missing = folder.path() + "/missing.png";
    CCImagePrefetcher prefetcher;
    for (const std::string& path : {early, garbage, missing, early}) prefetcher.prefetch(path, CCImage::kFmtPng);
    EXPECT_EQ(prefetcher.count(), 3u) << "a path queued twice is decoded once";
    prefetcher.waitUntilDecoded();

    // What was read before the file changed is what the taker gets.
    folder.write("early.png", fixtures::pngBytes(2, 1, kAllGreen, false));
    CCImage* image = prefetcher.take(early);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 2);
    EXPECT_EQ(decodedBytes(image), std::vector<unsigned char>({255, 0, 0, 255, 0, 0, 255, 255}));
    EXPECT_EQ(image->retainCount(), 1u) << "the taker holds the only reference";
    image->release();

    EXPECT_EQ(prefetcher.take(early), nullptr) << "handed out once";
    EXPECT_EQ(prefetcher.take(garbage), nullptr);
    EXPECT_EQ(prefetcher.take(missing), nullptr);
    EXPECT_EQ(prefetcher.take(folder.path() + "/never.png"), nullptr);
    EXPECT_EQ(prefetcher.count(), 0u);
}

// A file that changed after it was decoded ahead is dropped: the stale picture is never handed
// out, and queuing the path again reads the file anew, however the drop falls against the worker.
TEST(ImagePrefetcherTest, ADroppedPathIsReadAnewWhenQueuedAgain)
{
    TemporaryFolder folder;
    const std::string path = folder.write("changing.png", fixtures::pngBytes(2, 1, kRedThenBlue, false));
    const std::vector<unsigned char> redThenBlue = {255, 0, 0, 255, 0, 0, 255, 255};
    const std::vector<unsigned char> green = {0, 255, 0, 255, 0, 255, 0, 255};
    CCImagePrefetcher prefetcher;

    prefetcher.prefetch(path, CCImage::kFmtPng);
    prefetcher.waitUntilDecoded();
    folder.write("changing.png", fixtures::pngBytes(2, 1, kAllGreen, false));
    prefetcher.drop(path);
    EXPECT_EQ(prefetcher.count(), 0u);
    EXPECT_EQ(prefetcher.take(path), nullptr) << "dropped";
    prefetcher.prefetch(path, CCImage::kFmtPng);
    prefetcher.waitUntilDecoded();
    CCImage* image = prefetcher.take(path);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(decodedBytes(image), green);
    image->release();

    // Dropped and queued again while the first decoding is queued or running: only a decoding of
    // the second queuing fills the entry, and nothing decoded is leaked.
    for (int round = 0; round < 30; ++round) {
        const bool even = round % 2 == 0;
        folder.write("changing.png", fixtures::pngBytes(2, 1, even ? kRedThenBlue : kAllGreen, false));
        prefetcher.prefetch(path, CCImage::kFmtPng);
        folder.write("changing.png", fixtures::pngBytes(2, 1, even ? kAllGreen : kRedThenBlue, false));
        prefetcher.drop(path);
        prefetcher.prefetch(path, CCImage::kFmtPng);
        prefetcher.waitUntilDecoded();
        CCImage* again = prefetcher.take(path);
        ASSERT_NE(again, nullptr) << "round " << round;
        EXPECT_EQ(decodedBytes(again), even ? green : redThenBlue) << "round " << round;
        again->release();
        EXPECT_EQ(prefetcher.count(), 0u);
    }
}

// Queued images left untaken, by a clear or the end of the prefetcher, are freed, and its worker
// ends with it (the sanitizers and the one-process run see any leak or stray thread).
TEST(ImagePrefetcherTest, DropsWhatNobodyTook)
{
    TemporaryFolder folder;
    std::vector<std::string> paths;
    for (int i = 0; i < 40; ++i) {
        paths.push_back(folder.write("image" + std::to_string(i) + ".png", fixtures::pngBytes(2, 1, kRedThenBlue, false)));
    }
    {
        CCImagePrefetcher prefetcher;
        for (const std::string& path : paths) prefetcher.prefetch(path, CCImage::kFmtPng);
        prefetcher.waitUntilDecoded();
        prefetcher.clear();
        EXPECT_EQ(prefetcher.count(), 0u);
        EXPECT_EQ(prefetcher.take(paths[0]), nullptr);
        for (const std::string& path : paths) prefetcher.prefetch(path, CCImage::kFmtPng);
    }
}

}  // namespace
