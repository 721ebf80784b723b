/*
 * Checks how the shared texture cache loads, finds, shares and drops textures, with real image
 * files written to a temporary folder. The fixture points the resource lookup at that folder, so a
 * test writes a file, asks the cache for it by relative name and looks at the pointer, the retain
 * count or the drawn pixels. Retain counts carry the ownership rules: a cached texture is held
 * once by the cache, and anything autoreleased counts extra until the pool is drained. Some tests
 * end the shared cache themselves, so they fetch it anew through the fixture.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine.h"
#include "support/ImageFixtures.h"
#include "engine/core/textures/TextureProbe.h"
#include "support/TemporaryFolder.h"

namespace {

// Opaque red, then opaque blue. With full alpha, encoders that drop the alpha channel lose
// nothing, and two different colours show a swap of order.
const std::vector<fixtures::Rgba> kTwoTexels = {{255, 0, 0, 255}, {0, 0, 255, 255}};

std::string png()
{
    return fixtures::pngBytes(2, 1, kTwoTexels, false);
}

// Relative names resolve against a temporary resource folder.
class TextureCacheTest : public TextureTest
{
protected:
    // The variable must be set before the shared file utilities are purged, so that whatever is
    // looked up next starts from this folder and not from state left by an earlier test.
    void SetUp() override
    {
        TextureTest::SetUp();
        resources = std::make_unique<ScopedEnvironment>("BRENNMAR_RESOURCES", folder.path());
        CCFileUtils::purgeFileUtils();
    }
    // The base class cleans up first, while the resource folder is still in force; only then does
    // the environment change end.
    void TearDown() override
    {
        TextureTest::TearDown();
        resources.reset();
    }

    // Asked for on each call, not stored, because a purge inside a test would leave a stored
    // pointer dangling.
    CCTextureCache* cache() { return CCTextureCache::sharedTextureCache(); }
    // Empties the current autorelease pool. Retain counts read after this show only the references
    // somebody really holds.
    static void drain() { CCPoolManager::sharedPoolManager()->pop(); }

    // Declared before the environment change, so it is destroyed after it and the variable does
    // not outlive its folder.
    TemporaryFolder folder;
    std::unique_ptr<ScopedEnvironment> resources;
};

TEST_F(TextureCacheTest, LoadsEachFileOnceUnderItsFullPath)
{
    const std::string full = folder.write("ui/button.png", png());
    CCTexture2D* texture = cache()->addImage("ui/button.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 2u);
    EXPECT_EQ(texture->retainCount(), 1u) << "the cache holds the only reference";
    EXPECT_EQ(drawTexture(texture), std::vector<GLPixel>({{255, 0, 0, 255}, {0, 0, 255, 255}}));

    // The second request does not read the file again, and a second name of the file shares it.
    std::remove(full.c_str());
    EXPECT_EQ(cache()->addImage("ui/button.png"), texture);
    EXPECT_EQ(cache()->addImage(full.c_str()), texture);
    EXPECT_EQ(cache()->textureForKey("ui/button.png"), texture);
    EXPECT_EQ(cache()->textureForKey(full.c_str()), texture);
}

TEST_F(TextureCacheTest, ChoosesTheLoaderFromTheLowerCasedName)
{
    // One texel of type 0x12 takes four bytes, so this is a complete file.
    const std::string pvr = fixtures::pvr2(1, 1, 0x12, fixtures::bytes({1, 2, 3, 255}));
    const std::string webp = fixtures::webpBytes(2, 1, kTwoTexels);
    struct Case
    {
        const char* name;
        std::string bytes;
        // Whether addImage must return a texture for this name and these bytes.
        bool loads;
    };
    const Case cases[] = {
        {"Icons/Button.PNG", png(), true},
        {"photo.JPEG", fixtures::jpegBytes(2, 1, kTwoTexels), true},
        {"scan.TIF", fixtures::tiffBytes(2, 1, kTwoTexels, true), true},
        {"Sprite.WebP", webp, true},
        // The decoder behind PNG, JPEG and TIFF names does not read WebP: the name decides.
        {"sprite-named.png", webp, false},
        {"no-extension", png(), true},
        {"sheet.pvr.ccz", fixtures::ccz(pvr), true},
        {"sheet.pvr.gz", fixtures::gzip(pvr), true},
        {"sheet.PVR", pvr, true},
        // Sent to the PVR loader, which does not read PNG.
        {"image.pvr.png", png(), false},
    };
    // Loaded as asked, and asked for ahead: what the worker decoded uploads the same.
    std::vector<std::vector<GLPixel>> asked;
    // The order matters: the first pass fills the list of pixels that the second pass compares
    // with, index by index. Separate folders give the second pass its own full paths, so it cannot
    // be served from the first pass's cached textures.
    for (const std::string folderName : {"asked/", "ahead/"}) {
        std::vector<std::string> names;
        for (const Case& c : cases) names.push_back(folderName + c.name);
        for (size_t i = 0; i < names.size(); ++i) folder.write(names[i], cases[i].bytes);
        // Asked after the files are written and before the first addImage, so the worker has
        // something to read.
        if (folderName == "ahead/") cache()->prefetchImages(names);
        for (size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i]);
            CCTexture2D* texture = cache()->addImage(names[i].c_str());
            EXPECT_EQ(texture != nullptr, cases[i].loads);
            // Holds for failures too: a load that gave null must also be unknown to the cache.
            EXPECT_EQ(cache()->textureForKey(names[i].c_str()), texture);
            // A failed load adds an empty entry, which keeps the indexes in step with the cases.
            std::vector<GLPixel> pixels = texture != nullptr ? drawTexture(texture) : std::vector<GLPixel>{};
            if (folderName == "asked/") {
                asked.push_back(std::move(pixels));
            } else {
                EXPECT_EQ(pixels, asked[i]);
            }
        }
    }
}

// A cache ended while its worker still decodes what was asked for ahead frees it all.
TEST_F(TextureCacheTest, EndsWithImagesStillBeingDecoded)
{
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
        names.push_back("queued" + std::to_string(i) + ".png");
        folder.write(names.back(), png());
    }
    cache()->prefetchImages(names);
    // Only the first of the 40 images is waited for, so the purge on the next line can meet others
    // queued or half decoded. The purge itself is the check: a crash or a hang there ends the
    // test.
    ASSERT_NE(cache()->addImage(names[0].c_str()), nullptr);
    CCTextureCache::purgeSharedTextureCache();
}

TEST_F(TextureCacheTest, FailedLoadsLeaveNothingCached)
{
    const int max = CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    folder.write("garbage.png", "not an image");
    // One texel wider than GL takes: the file itself is well formed, so the failure comes from its
    // size.
    folder.write("wide.png",
                 fixtures::pngBytes(max + 1, 1, fixtures::solid(max + 1, 1, {1, 2, 3, 255}), false));
    // A 4x4 level of this type needs 4 * 4 * 4 = 64 bytes, and five follow the header.
    folder.write("broken.pvr", fixtures::pvr2(4, 4, 0x12, "short"));
    folder.write("broken.pkm", "PKM 10");
    for (const char* name : {"missing.png", "garbage.png", "wide.png", "broken.pvr", "broken.pkm", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(cache()->addImage(name), nullptr);
        EXPECT_EQ(cache()->textureForKey(name), nullptr);
    }
    EXPECT_EQ(cache()->addImage(nullptr), nullptr);
    // The loaders for one format, called directly, refuse the same files that addImage refused by
    // name.
    EXPECT_EQ(cache()->addPVRImage("broken.pvr"), nullptr);
    EXPECT_EQ(cache()->addETCImage("broken.pkm"), nullptr);
}

TEST_F(TextureCacheTest, AsksWithoutLoading)
{
    folder.write("later.png", png());
    // The file exists already, so null here shows that asking for a key does not load it.
    EXPECT_EQ(cache()->textureForKey("later.png"), nullptr);
    EXPECT_EQ(cache()->textureForKey(nullptr), nullptr);
    CCTexture2D* loaded = cache()->addImage("later.png");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(cache()->textureForKey("later.png"), loaded);
}

TEST_F(TextureCacheTest, RemovesTexturesByKeyOrWhenUnused)
{
    folder.write("kept.png", png());
    folder.write("dropped.png", png());
    CCTexture2D* kept = cache()->addImage("kept.png");
    ASSERT_NE(cache()->addImage("dropped.png"), nullptr);
    kept->retain();  // as a sprite would

    // At this point "kept.png" has two references and "dropped.png" only the cache's own, which is
    // what marks it as unused.
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->textureForKey("kept.png"), kept);
    EXPECT_EQ(cache()->textureForKey("dropped.png"), nullptr);

    // Removing by key lets go of the cache's reference only; a later load makes a new texture.
    cache()->removeTextureForKey("kept.png");
    EXPECT_EQ(cache()->textureForKey("kept.png"), nullptr);
    EXPECT_EQ(kept->retainCount(), 1u);
    CCTexture2D* again = cache()->addImage("kept.png");
    // The old texture must still be alive for this comparison. Released earlier, its address could
    // be given to the new one and the pointers would be equal.
    EXPECT_NE(again, kept);
    kept->release();

    // Neither a null key nor an unknown one disturbs the textures that are cached.
    cache()->removeTextureForKey(nullptr);
    cache()->removeTextureForKey("never-loaded.png");
    EXPECT_EQ(cache()->textureForKey("kept.png"), again);
}

TEST_F(TextureCacheTest, CompressedTexturesAreAutoreleasedAndCachedUnderTheirName)
{
    const std::string full =
        folder.write("sheet.pvr", fixtures::pvr2(1, 1, 0x12, fixtures::bytes({1, 2, 3, 255})));
    CCTexture2D* texture = cache()->addPVRImage(full.c_str());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache()->addPVRImage(full.c_str()), texture);
    // Before this the count could still include the autoreleased reference; after it only the
    // cache's remains.
    drain();
    EXPECT_EQ(texture->retainCount(), 1u);
    EXPECT_EQ(cache()->textureForKey(full.c_str()), texture);
}

TEST_F(TextureCacheTest, AddsDecodedImages)
{
    const std::vector<uint8_t> bytes = fixtures::toBytes(kTwoTexels);
    CCImage image;
    // Two RGBA texels in one row: 2 * 1 * 4 = 8 bytes, at 8 bits per channel.
    ASSERT_TRUE(image.initWithRawData(bytes.data(), 8, 2, 1, 8));

    // Without a key: a new texture each time, owned by the caller.
    CCTexture2D* first = cache()->addUIImage(&image, nullptr);
    CCTexture2D* second = cache()->addUIImage(&image, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    drain();
    EXPECT_EQ(first->retainCount(), 1u);
    // Without a key the cache keeps no reference, so the caller has to release both textures.
    first->release();
    second->release();

    // With a key: cached under the key's full path, and found again by it.
    CCTexture2D* keyed = cache()->addUIImage(&image, "generated");
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(cache()->addUIImage(&image, "generated"), keyed);
    EXPECT_EQ(cache()->textureForKey("generated"), keyed);
    drain();
    EXPECT_EQ(keyed->retainCount(), 1u);

    // An image GL cannot take gives no texture, and nothing is cached under the key.
    const int max = CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    // One row of max + 1 texels, four bytes each. The image accepts it; only the upload is
    // refused.
    const std::vector<uint8_t> wide(static_cast<size_t>(max + 1) * 4, 7);
    CCImage tooWide;
    ASSERT_TRUE(tooWide.initWithRawData(wide.data(), static_cast<long>(wide.size()), max + 1, 1, 8));
    EXPECT_EQ(cache()->addUIImage(&tooWide, "wide"), nullptr);
    EXPECT_EQ(cache()->textureForKey("wide"), nullptr);
    EXPECT_EQ(cache()->addUIImage(&tooWide, nullptr), nullptr);
    EXPECT_EQ(cache()->addUIImage(nullptr, nullptr), nullptr);
}

TEST_F(TextureCacheTest, PurgingReleasesTheCachesReferences)
{
    folder.write("a.png", png());
    CCTexture2D* texture = cache()->addImage("a.png");
    ASSERT_NE(texture, nullptr);
    texture->retain();
    CCTextureCache::purgeSharedTextureCache();
    // The retain above made two references and the purge gave up one, so the texture outlives the
    // cache that loaded it.
    EXPECT_EQ(texture->retainCount(), 1u);
    // This call makes a new shared cache, which starts empty.
    EXPECT_EQ(CCTextureCache::sharedTextureCache()->textureForKey("a.png"), nullptr);
    texture->release();
}

}  // namespace
