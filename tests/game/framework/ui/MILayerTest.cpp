/*
 * Checks how a layer collects the resources it needs, loads them before its content is built and
 * gives them up when it goes. A test layer declares images in its constructor and logs from init
 * whether they are cached, which exposes the order of loading and building. Textures and the
 * loaded list are shared between layers, so the tests also look at what remains after a release or
 * removal.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine.h"
#include "framework/MIResource.h"
#include "framework/ui/MILayer.h"
#include "game/framework/net/StageTestSupport.h"

namespace {

// Only looks the key up and does not load the image, so asking leaves the cache as it was.
bool cached(const char* image)
{
    return CCTextureCache::sharedTextureCache()->textureForKey(image) != nullptr;
}

// Declares the images it is given; logs whether they are there when its content is built.
class DeclaringLayer : public MILayer
{
public:
    // Declaring here puts the images in the list before show can run. The log is kept by reference
    // and must outlive the layer.
    DeclaringLayer(StageLog& log, std::initializer_list<const char*> images) : m_log(log)
    {
        for (const char* image : images) addImageResource(image, false);
    }
    bool init() override
    {
        // The cache is read before the base init, so a hit means that show had loaded the image
        // already.
        m_log.push_back(cached("red.png") ? "init with red" : "init");
        return MILayer::init();
    }

private:
    StageLog& m_log;
};

// Writes each entry as type:name and a space, in list order, so one comparison covers types, names
// and order.
std::string names(CCArray* resources)
{
    std::string text;
    for (unsigned int i = 0; i < resources->count(); ++i) {
        auto* resource = static_cast<MIResource*>(resources->objectAtIndex(i));
        text += std::to_string(resource->getType()) + ":" + resource->getName()->getCString() + " ";
    }
    return text;
}

class MILayerTest : public StageTest
{
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        folders.resources.write("red.png", redPng());
    }
};

TEST_F(MILayerTest, ShowLoadsTheDeclaredImagesBeforeInitAndTheLastLayerUnloadsThem)
{
    auto* empty = new DeclaringLayer(log, {});
    EXPECT_EQ(empty->queueResourceLoads(0), 0);
    EXPECT_TRUE(empty->show(0));
    // No frame has run: show(0) calls init before it returns.
    EXPECT_EQ(log, StageLog{"init"});
    empty->release();

    log.clear();
    auto* first = new DeclaringLayer(log, {"red.png"});
    auto* second = new DeclaringLayer(log, {"red.png"});
    EXPECT_TRUE(first->show(0));
    EXPECT_TRUE(second->show(0));
    EXPECT_EQ(log, (StageLog{"init with red", "init with red"}));
    first->release();
    // The second layer declared the same image, so the texture must survive the first one's
    // release.
    EXPECT_TRUE(cached("red.png"));
    second->release();
    EXPECT_FALSE(cached("red.png"));
    EXPECT_EQ(MIResource::findByName("red.png", MIResource::loadedList()), nullptr);
}

TEST_F(MILayerTest, DeclarationsKeepTheirOrderAndMusicOnlyWhenAnotherIsCurrent)
{
    auto* layer = new MILayer();
    layer->addMusicResource("theme.mp3", false);
    // With no music current, the declaration is dropped as well, not only when the same track is
    // current.
    EXPECT_EQ(names(layer->getResources()), "");
    MI::sharedMI()->playBackgroundMusic("theme.mp3", true);  // paused: only remembered
    layer->addMusicResource("theme.mp3", false);
    EXPECT_EQ(names(layer->getResources()), "");
    layer->addMusicResource("battle.mp3", false);
    layer->addPlistResource("sheet.plist", true);
    layer->addEffectResource("click.wav", false);
    layer->addImageResource("red.png", false);
    layer->addImageResource("red.png", false);
    EXPECT_EQ(names(layer->getResources()), "3:battle.mp3 0:sheet.plist 2:click.wav 1:red.png 1:red.png ");

    // The first of two equal names goes.
    MIResource* second = static_cast<MIResource*>(layer->getResources()->objectAtIndex(4));
    layer->removeResourceByName("red.png");
    EXPECT_EQ(names(layer->getResources()), "3:battle.mp3 0:sheet.plist 2:click.wav 1:red.png ");
    // Both entries have the same name, so only the pointer saved from index 4, now at index 3,
    // tells which one stayed.
    EXPECT_EQ(layer->getResources()->objectAtIndex(3), second);
    layer->removeResourceByName("missing.png");
    EXPECT_EQ(layer->getResources()->count(), 4u);

    MIResource* now = layer->loadImageNow("red.png");
    EXPECT_TRUE(now->isLoaded());
    EXPECT_TRUE(cached("red.png"));
    layer->removeResource(now);
    // An entry for red.png is still declared, but it was never loaded, so it does not keep the
    // texture.
    EXPECT_FALSE(cached("red.png"));
    layer->release();
}

}  // namespace
