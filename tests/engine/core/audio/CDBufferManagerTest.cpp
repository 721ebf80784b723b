/*
 * Checks how sound files are mapped to buffer ids, and how those ids are handed out, given back
 * and reused. Each test starts with a new engine and a manager bound to it, so ids count from 0.
 * get() asks the manager for a path's id, and the engine is asked separately whether that buffer
 * holds a sound.
 */
#include <gtest/gtest.h>

#include "engine.h"
#include "support/AudioFixtures.h"
#include "support/TemporaryFolder.h"

using namespace AudioFixtures;

namespace {

class CDBufferManagerTest : public LoopbackAudioTest
{
protected:
    CDBufferManagerTest()
    {
        engine = new CDSoundEngine();
        engine->init();
        manager = new CDBufferManager();
        manager->initWithEngine(engine);
    }

    ~CDBufferManagerTest() override
    {
        // The manager was set up with the engine, so it goes first, while the engine is still
        // there.
        manager->release();
        engine->release();
    }

    std::string sound(const std::string& name)
    {
        // 80 mono frames at 8000 Hz make 10 ms of sound.
        return folder.write(name, wave(1, 8000, 16, rampPcm(80, 1, 16)));
    }

    int get(const std::string& path, bool create = true)
    {
        return manager->bufferForFile(path.c_str(), create);
    }

    TemporaryFolder folder;
    CDSoundEngine* engine = nullptr;
    CDBufferManager* manager = nullptr;
};

TEST_F(CDBufferManagerTest, IdsAreHandedOutInOrderAndReusedLastFreedFirst)
{
    const std::string a = sound("a.wav"), b = sound("b.wav"), c = sound("c.wav"), d = sound("d.wav");
    const std::string e = sound("e.wav"), f = sound("f.wav");
    EXPECT_EQ(get(a), 0);
    EXPECT_EQ(get(b), 1);
    EXPECT_EQ(get(c), 2);
    // Loaded once: asking again gives the same id, with or without create.
    EXPECT_EQ(get(b), 1);
    EXPECT_EQ(get(b, false), 1);

    manager->releaseBufferForFile(b.c_str());
    EXPECT_EQ(get(b, false), -1);
    EXPECT_FALSE(engine->validateBufferId(1));
    // d takes the id that b gave back, not the unused 3.
    EXPECT_EQ(get(d), 1);

    // A failed load takes the next id and puts it back for the next file.
    EXPECT_EQ(get(folder.write("broken.wav", "RIFF....WAVE")), -1);
    EXPECT_EQ(get(e), 3);
    EXPECT_EQ(get(f), 4);
    EXPECT_TRUE(engine->validateBufferId(3));
}

TEST_F(CDBufferManagerTest, UnknownPathsAreNotLoadedWithoutCreateAndReleasingThemDoesNothing)
{
    const std::string a = sound("a.wav");
    EXPECT_EQ(get(a, false), -1);
    manager->releaseBufferForFile(a.c_str());
    manager->releaseBufferForFile(nullptr);
    EXPECT_EQ(manager->bufferForFile(nullptr, true), -1);
    // Id 0 shows that the refused calls above used up no id.
    EXPECT_EQ(get(a), 0);
}

TEST_F(CDBufferManagerTest, PathsAreComparedAsText)
{
    const std::string a = sound("a.wav");
    EXPECT_EQ(get(a), 0);
    // The same file under another spelling counts as a new path and is loaded a second time.
    EXPECT_EQ(get(folder.path() + "./a.wav"), 1);
}

}  // namespace
