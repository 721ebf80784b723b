/*
 * Exercises CDSoundEngine through its public calls: source groups, the buffer table, gain and
 * mute, pausing, unloading and asynchronous loads. A typical test fills a buffer with silence
 * through load(), starts it through play() and judges the returned number, where a value below
 * kCDPlayRefused is taken as the name of the source that plays. Tests that must watch one voice
 * ask soundSourceForSound for a CDSoundSource, which takes that source out of the rotation play()
 * uses. The fixture gives each of its tests a newly initialised engine, while the last test stands
 * outside it and opens the default output itself.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine.h"
#include "support/AllocationCounter.h"
#include "support/AudioFixtures.h"
#include "support/TemporaryFolder.h"

using namespace AudioFixtures;

namespace {

class CDSoundEngineTest : public LoopbackAudioTest
{
protected:
    CDSoundEngineTest()
    {
        engine = new CDSoundEngine();
        engine->init();
    }

    ~CDSoundEngineTest() override
    {
        // Pools go first: sound sources handed out by soundSourceForSound are autoreleased, and
        // this lets go of them while the engine still exists.
        CCPoolManager::purgePoolManager();
        engine->release();
    }

    // One second of 16-bit mono silence at 44.1 kHz in the buffer id.
    bool load(int soundId)
    {
        // 44100 samples of 2 bytes each make 88200 bytes.
        const std::vector<char> pcm(88200, 0);
        return engine->loadBufferFromData(soundId, pcm.data(), kMono16, static_cast<int>(pcm.size()), 44100);
    }

    // Returns the engine's number unchanged, so a test can tell a source name from kCDPlayRefused
    // and kCDNoSource. Group 0 exists under every group layout used here.
    uint32_t play(int soundId, int group = 0, bool loop = false)
    {
        return engine->playSound(soundId, group, 1.0f, 0.0f, 1.0f, loop);
    }

    // Holds one reference, which the destructor releases. A test that replaces the engine must
    // release the old one and leave a new one here.
    CDSoundEngine* engine = nullptr;
};

TEST_F(CDSoundEngineTest, StartsWithAllSourcesInOneGroup)
{
    ASSERT_TRUE(engine->functioning());
    EXPECT_EQ(engine->sourceTotal(), 32);
    EXPECT_EQ(engine->sourceGroupTotal(), 1);
    EXPECT_EQ(engine->bufferTotal(), 64);
    EXPECT_TRUE(engine->getGainWorks());
    EXPECT_FLOAT_EQ(engine->masterGain(), 1.0f);
    EXPECT_NE(engine->openALContext(), nullptr);
}

TEST_F(CDSoundEngineTest, SoundsTakeSourcesInRotationAndTheOldestIsCutOff)
{
    ASSERT_TRUE(load(0));
    std::vector<uint32_t> names;
    // No audio is rendered between these plays, so none of the one-second sounds has run out when
    // the 33rd play comes.
    for (int i = 0; i < 32; ++i) names.push_back(play(0));
    EXPECT_EQ(std::set<uint32_t>(names.begin(), names.end()).size(), 32u);
    for (uint32_t name : names) EXPECT_LT(name, kCDPlayRefused);

    // The 33rd takes the first sound's source; the 34th the second's.
    EXPECT_EQ(play(0), names[0]);
    EXPECT_EQ(play(0), names[1]);
}

TEST_F(CDSoundEngineTest, PlayingAllocatesNothing)
{
    ASSERT_TRUE(load(0));
    // Splits the 32 sources: 4 in group 0, which is made non-interruptible, and 28 in group 1.
    const int sizes[] = {4, 28};
    engine->defineSourceGroups(sizes, 2);
    engine->setSourceGroupNonInterruptible(0, true);
    std::size_t allocations = 0;
    // Sized before counting starts, so that storing the results adds no allocation of its own.
    std::vector<uint32_t> results(80);
    {
        AllocationCounter counter;
        // Round the ordinary group and past it, cutting sounds off; fill the other and be refused.
        for (size_t i = 0; i < 70; ++i) results[i] = play(0, 1);
        for (size_t i = 70; i < 80; ++i) results[i] = play(0, 0, true);
        // Read inside the scope, ahead of the expectations, whose own allocations must not be
        // counted.
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    // Group 1 has 28 sources, so indices 0 to 27 use each once and index 28 comes back to the
    // first.
    EXPECT_EQ(results[28], results[0]);
    // Group 0 starts at index 70: its 4 sources go to indices 70 to 73, and index 74 is the first
    // to find none free.
    EXPECT_LT(results[73], kCDPlayRefused);
    EXPECT_EQ(results[74], kCDNoSource);
}

TEST_F(CDSoundEngineTest, ANonInterruptibleGroupRefusesRatherThanCutsOff)
{
    ASSERT_TRUE(load(0));
    const int sizes[] = {2, 30};
    engine->defineSourceGroups(sizes, 2);
    engine->setSourceGroupNonInterruptible(0, true);
    // Looping sounds never end by themselves, so the group stays full until one is stopped.
    const uint32_t first = play(0, 0, true);
    const uint32_t second = play(0, 0, true);
    ASSERT_NE(first, second);
    EXPECT_EQ(play(0, 0, true), kCDNoSource);

    // The search starts at the first source again: it is passed over because it still plays.
    engine->stopSound(second);
    EXPECT_EQ(play(0, 0), second);
    // The other group is an ordinary one.
    EXPECT_LT(play(0, 1), kCDPlayRefused);
    // Out-of-range groups are ignored.
    engine->setSourceGroupNonInterruptible(7, true);
}

TEST_F(CDSoundEngineTest, PlayingIsRefusedForUnloadedBuffersDisabledEnginesAndSilencedGroups)
{
    ASSERT_TRUE(load(0));
    EXPECT_FALSE(engine->loadBufferFromData(1, nullptr, kMono16, 10, 44100));
    EXPECT_FALSE(engine->loadBuffer(2, "/no/such/file.wav"));

    EXPECT_EQ(play(1), kCDPlayRefused) << "failed load";
    EXPECT_EQ(play(2), kCDPlayRefused) << "unreadable file";
    EXPECT_EQ(play(3), kCDPlayRefused) << "never loaded";
    EXPECT_EQ(play(-1), kCDPlayRefused) << "negative id";
    EXPECT_EQ(play(1000), kCDPlayRefused) << "id past the table";
    // A bad group is reported differently from a bad sound: kCDNoSource here, kCDPlayRefused for
    // the ids above and for a silenced group below.
    EXPECT_EQ(play(0, 1), kCDNoSource) << "group past the table";
    EXPECT_EQ(play(0, -1), kCDNoSource) << "negative group";

    // Passing true silences the group and stops what it plays.
    engine->setSourceGroupEnabled(0, true);
    // The getter returns the flag as it was set, so true means silenced here as well.
    EXPECT_TRUE(engine->sourceGroupEnabled(0));
    EXPECT_EQ(play(0), kCDPlayRefused);
    engine->setSourceGroupEnabled(0, false);
    EXPECT_LT(play(0), kCDPlayRefused);
}

TEST_F(CDSoundEngineTest, DisablingStopsEverySourceAndRefusesPlays)
{
    ASSERT_TRUE(load(0));
    CDSoundSource* held = engine->soundSourceForSound(0, 0);
    ASSERT_TRUE(held);
    ASSERT_TRUE(held->play());
    ASSERT_TRUE(held->isPlaying());

    engine->setEnabled(false);
    EXPECT_FALSE(engine->enabled());
    // Disabling also reaches a source that is held outside the rotation.
    EXPECT_FALSE(held->isPlaying());
    EXPECT_EQ(play(0), kCDPlayRefused);
    engine->setEnabled(true);
    EXPECT_LT(play(0), kCDPlayRefused);
}

TEST_F(CDSoundEngineTest, SilencingAGroupStopsOnlyThatGroup)
{
    ASSERT_TRUE(load(0));
    // One source per group: holding it empties the group, and the other 30 sources belong to no
    // group.
    const int sizes[] = {1, 1};
    engine->defineSourceGroups(sizes, 2);
    CDSoundSource* inGroup0 = engine->soundSourceForSound(0, 0);
    CDSoundSource* inGroup1 = engine->soundSourceForSound(0, 1);
    ASSERT_TRUE(inGroup0 && inGroup1);
    ASSERT_TRUE(inGroup0->play() && inGroup1->play());

    engine->setSourceGroupEnabled(0, true);
    EXPECT_FALSE(inGroup0->isPlaying());
    EXPECT_TRUE(inGroup1->isPlaying());
    // Held sources leave group 1 with nothing to give.
    EXPECT_EQ(engine->soundSourceForSound(0, 1), nullptr);
}

TEST_F(CDSoundEngineTest, TheBufferTableGrowsInSteps)
{
    // The table starts with ids 0 to 63 and grows by 16 until the id fits. Id 64 needs one step,
    // to 80; id 130 needs three from 96, through 112 and 128 to 144.
    ASSERT_TRUE(load(64));
    EXPECT_EQ(engine->bufferTotal(), 80);
    ASSERT_TRUE(load(80));
    EXPECT_EQ(engine->bufferTotal(), 96);
    ASSERT_TRUE(load(130));
    EXPECT_EQ(engine->bufferTotal(), 144);
    // Sounds loaded before a later growth must still be playable after it.
    EXPECT_LT(play(64), kCDPlayRefused);
    EXPECT_LT(play(130), kCDPlayRefused);
    EXPECT_FALSE(engine->loadBufferFromData(-1, "xx", kMono16, 2, 44100));
}

TEST_F(CDSoundEngineTest, MuteKeepsTheMasterGainAside)
{
    engine->setMasterGain(0.5f);
    engine->setMute(true);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.5f);
    // A gain set while muted replaces the one kept aside, so unmuting brings back 0.25 and not
    // 0.5.
    engine->setMasterGain(0.25f);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.25f);
    engine->setMute(false);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.25f);
    // Unmuting an engine that is not muted must leave the gain as it is.
    engine->setMute(false);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.25f);
}

TEST_F(CDSoundEngineTest, DurationsSizesAndRatesOfBuffers)
{
    struct Case
    {
        int format;
        float seconds;
    };
    // The same 88200 bytes are read in four formats, so only the frame size changes the duration:
    // 16-bit stereo has 4 bytes a frame, giving 22050 frames or 0.5 seconds at 44100 Hz.
    const std::vector<char> pcm(88200, 0);
    int soundId = 0;
    for (const Case& c :
         {Case{kMono8, 2.0f}, Case{kMono16, 1.0f}, Case{kStereo8, 1.0f}, Case{kStereo16, 0.5f}}) {
        SCOPED_TRACE(c.format);
        ASSERT_TRUE(engine->loadBufferFromData(soundId, pcm.data(), c.format, 88200, 44100));
        EXPECT_FLOAT_EQ(engine->bufferDurationInSeconds(soundId), c.seconds);
        EXPECT_EQ(engine->bufferSizeInBytes(soundId), 88200);
        EXPECT_EQ(engine->bufferFrequencyInHertz(soundId), 44100);
        ++soundId;
    }
    // After the loop soundId is 4, an id inside the table that was never loaded; the other two lie
    // outside it.
    for (int invalid : {-1, soundId, 5000}) {
        EXPECT_FLOAT_EQ(engine->bufferDurationInSeconds(invalid), -1.0f);
        EXPECT_EQ(engine->bufferSizeInBytes(invalid), -1);
        EXPECT_EQ(engine->bufferFrequencyInHertz(invalid), -1);
    }
}

TEST_F(CDSoundEngineTest, PauseAndResumeSounds)
{
    ASSERT_TRUE(load(0));
    CDSoundSource* source = engine->soundSourceForSound(0, 0);
    ASSERT_TRUE(source);
    ASSERT_TRUE(source->play());
    // The held source is out of the rotation, so this sound gets a different one and can be
    // stopped without touching it.
    const uint32_t name = static_cast<uint32_t>(play(0));

    engine->pauseSound(name);
    engine->resumeSound(name);
    engine->stopSound(name);
    // Only a paused source resumes; a stopped one stays stopped.
    engine->resumeSound(name);
    engine->pauseAllSounds();
    EXPECT_FALSE(source->isPlaying());
    engine->resumeAllSounds();
    EXPECT_TRUE(source->isPlaying());
    // Stopping clears the way for the last check: resuming everything must not restart a source
    // that is stopped and not paused.
    source->stop();
    engine->resumeAllSounds();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(CDSoundEngineTest, UnloadingStopsItsSoundsAndFreesTheId)
{
    ASSERT_TRUE(load(0));
    CDSoundSource* source = engine->soundSourceForSound(0, 0);
    ASSERT_TRUE(source);
    // A looping sound cannot run out, so only the unloading can have ended it.
    source->setLooping(true);
    ASSERT_TRUE(source->play());

    EXPECT_TRUE(engine->unloadBuffer(0));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(engine->validateBufferId(0));
    EXPECT_EQ(play(0), kCDPlayRefused);
    // The id can be filled again.
    ASSERT_TRUE(load(0));
    EXPECT_LT(play(0), kCDPlayRefused);
    EXPECT_FALSE(engine->unloadBuffer(-1));
    // The first id past the initial table of 64.
    EXPECT_FALSE(engine->unloadBuffer(64));
}

TEST_F(CDSoundEngineTest, AHeldSourceLeavesTheRotationUntilReleased)
{
    ASSERT_TRUE(load(0));
    const int sizes[] = {3};
    engine->defineSourceGroups(sizes, 1);
    CDSoundSource* held = engine->soundSourceForSound(0, 0);
    ASSERT_TRUE(held);
    // Keeps the source held even if the autorelease pool is emptied; the matching release comes
    // below.
    held->retain();
    std::set<uint32_t> played;
    // Six plays go three times round the two sources left, so a third name would show up if the
    // held one were still in use.
    for (int i = 0; i < 6; ++i) played.insert(play(0));
    EXPECT_EQ(played.size(), 2u);

    held->release();
    // The release above drops only the test's own reference. The pool still owns one, and the
    // source rejoins the rotation once that is gone too.
    CCPoolManager::sharedPoolManager()->pop();
    played.clear();
    for (int i = 0; i < 6; ++i) played.insert(play(0));
    EXPECT_EQ(played.size(), 3u);
}

TEST_F(CDSoundEngineTest, GroupSizesPastTheSourcesAreCutToWhatRemains)
{
    ASSERT_TRUE(load(0));
    // 30 of the 32 sources go to the first group, so the second gets 2 of the 5 it asks for and
    // the third gets none.
    const int sizes[] = {30, 5, 4};
    engine->defineSourceGroups(sizes, 3);
    EXPECT_EQ(engine->sourceGroupTotal(), 3);
    std::set<uint32_t> group1;
    // Six plays exceed the 5 sources asked for, so the count of names shows the real size of the
    // group.
    for (int i = 0; i < 6; ++i) group1.insert(play(0, 1));
    EXPECT_EQ(group1.size(), 2u);
    // Nothing is left for the last group.
    EXPECT_EQ(play(0, 2), kCDNoSource);

    // The text "x" counts as 0, which makes the sizes 1, 0 and 31. An empty group keeps its index,
    // so the last one is still group 2.
    auto* sizesArray =
        CCArray::create(CCInteger::create(1), CCString::create("x"), CCInteger::create(31), nullptr);
    engine->defineSourceGroups(sizesArray);
    EXPECT_EQ(engine->sourceGroupTotal(), 3);
    EXPECT_EQ(play(0, 1), kCDNoSource) << "a group of 0 sources";
    EXPECT_LT(play(0, 0), kCDPlayRefused);
    EXPECT_LT(play(0, 2), kCDPlayRefused);
}

TEST_F(CDSoundEngineTest, SoundSourcePropertiesAndMute)
{
    ASSERT_TRUE(load(0));
    CDSoundSource* source = engine->soundSourceForSound(0, 0);
    ASSERT_TRUE(source);
    EXPECT_FLOAT_EQ(source->pitch(), 1.0f);
    EXPECT_FLOAT_EQ(source->pan(), 0.0f);
    EXPECT_FLOAT_EQ(source->gain(), 1.0f);
    EXPECT_FALSE(source->looping());
    EXPECT_EQ(source->soundId(), 0);
    EXPECT_FLOAT_EQ(source->durationInSeconds(), 1.0f);

    source->setPitch(1.5f);
    source->setPan(-0.5f);
    source->setLooping(true);
    EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
    EXPECT_FLOAT_EQ(source->pan(), -0.5f);
    EXPECT_TRUE(source->looping());

    source->setGain(0.8f);
    source->setMute(true);
    EXPECT_FLOAT_EQ(source->gain(), 0.8f);
    // As with the engine's master gain, a value set during mute is the one that remains after it.
    source->setGain(0.3f);
    EXPECT_FLOAT_EQ(source->gain(), 0.3f);
    source->setMute(false);
    EXPECT_FLOAT_EQ(source->gain(), 0.3f);

    source->setEnabled(false);
    EXPECT_FALSE(source->play());
    source->setEnabled(true);
    EXPECT_TRUE(source->play());
    EXPECT_TRUE(source->isPlaying());
    // Disabling does two things: it refuses later plays, as checked above, and stops the sound
    // already playing.
    source->setEnabled(false);
    EXPECT_FALSE(source->isPlaying());

    ASSERT_TRUE(load(1));
    EXPECT_TRUE(source->setSoundId(1));
    EXPECT_EQ(source->soundId(), 1);
    // A refused id is reported by the return value; both ids lie outside the table of 64.
    EXPECT_FALSE(source->setSoundId(-1));
    EXPECT_FALSE(source->setSoundId(500));
}

TEST_F(CDSoundEngineTest, ASoundPlaysOutWhenItsTimeHasPassed)
{
    ASSERT_TRUE(load(0));
    CDSoundSource* source = engine->soundSourceForSound(0, 0);
    ASSERT_TRUE(source);
    ASSERT_TRUE(source->play());
    // Rendering moves playback on: 22050 frames are half of the one-second sound.
    render(44100 / 2);
    EXPECT_TRUE(source->isPlaying());
    // The 1024 extra frames carry playback clearly past the last sample, so the check does not
    // hang on the exact end.
    render(44100 / 2 + 1024);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(CDSoundEngineTest, ASoundSourceOutlivingItsEngineIsHarmless)
{
    ASSERT_TRUE(load(0));
    CDSoundSource* source = engine->soundSourceForSound(0, 0);
    ASSERT_TRUE(source);
    // Without this reference the source could go away with its pool, and the calls after the
    // engine's release would use a dead object.
    source->retain();
    engine->release();
    // Gives the destructor an engine to release, and shows that the old source does not start
    // playing through a new one.
    engine = new CDSoundEngine();
    engine->init();
    EXPECT_FALSE(source->play());
    EXPECT_FALSE(source->isPlaying());
    source->release();
}

TEST_F(CDSoundEngineTest, LoadsFilesThroughTheResourcesAndAsynchronously)
{
    TemporaryFolder resources;
    ScopedEnvironment root("BRENNMAR_RESOURCES", resources.path());
    // 2205 frames at 22050 Hz and, in the next file, 800 frames at 8000 Hz both last 0.1 seconds,
    // the duration expected below.
    resources.write("sfx/one.wav", wave(1, 22050, 16, rampPcm(2205, 1, 16)));
    resources.write("sfx/two.wav", wave(2, 8000, 8, rampPcm(800, 2, 8)));
    resources.write("bad.wav", "RIFF");

    ASSERT_TRUE(engine->loadBuffer(0, "sfx/one.wav"));
    EXPECT_FLOAT_EQ(engine->bufferDurationInSeconds(0), 0.1f);

    std::mutex mutex;
    std::condition_variable completed;
    int completions = 0;
    // The observer captures locals by reference, so it has to be removed before this test returns.
    CCPlatformNotificationCenter::defaultCenter()->addObserver(this, kCDN_AsynchLoadComplete,
                                                               [&](const CCPlatformNotification&) {
                                                                   // The lock guards the count in case the notification
                                                                   // arrives on a thread other than the test's.
                                                                   std::lock_guard<std::mutex> lock(mutex);
                                                                   ++completions;
                                                                   completed.notify_all();
                                                               });
    auto* requests = CCArray::create();
    // A relative path, a broken file and an absolute path into an id past the table.
    const std::pair<int, std::string> files[] = {
        {1, "sfx/two.wav"}, {2, "bad.wav"}, {70, resources.file("sfx/one.wav")}};
    for (const auto& [soundId, path] : files) {
        auto* request = new CDBufferLoadRequest();
        request->init(soundId, path.c_str());
        requests->addObject(request);
        // The array keeps its own reference, so the one from new is given up here.
        request->release();
    }
    engine->loadBuffersAsynchronously(requests);
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate covers a notification that comes before the wait begins. A single one is
        // expected for the whole batch of three requests.
        completed.wait(lock, [&] { return completions == 1; });
    }
    engine->waitForAsynchLoads();
    CCPlatformNotificationCenter::defaultCenter()->removeObserver(this);

    // Progress reaches 1 although one of the three files could not be loaded.
    EXPECT_FLOAT_EQ(engine->asynchLoadProgress(), 1.0f);
    EXPECT_FLOAT_EQ(engine->bufferDurationInSeconds(1), 0.1f);
    EXPECT_FALSE(engine->validateBufferId(2));
    EXPECT_TRUE(engine->validateBufferId(70));
    // Once the loads are over, nothing but the test holds a reference to the engine.
    EXPECT_EQ(engine->retainCount(), 1u);
}

// Uses plain TEST because the fixture's base sets up loopback audio, while this one needs the real
// default output.
TEST(CDSoundEngineDeviceTest, OpensTheDefaultOutput)
{
    auto* engine = new CDSoundEngine();
    ASSERT_TRUE(engine->init());
    ASSERT_TRUE(engine->functioning());
    EXPECT_EQ(engine->sourceTotal(), 32);
    // 4410 bytes are 2205 samples, or 0.05 seconds; the sound is looped below so that it does not
    // run out.
    const std::vector<char> pcm(4410, 0);
    ASSERT_TRUE(engine->loadBufferFromData(0, pcm.data(), kMono16, static_cast<int>(pcm.size()), 44100));
    EXPECT_LT(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, true), kCDPlayRefused);
    EXPECT_NE(LinuxAudioSession::sharedInstance()->currentRoute(), "");
    // Released here by hand because the session's route is compared again after the engine has
    // gone.
    engine->release();
    EXPECT_EQ(LinuxAudioSession::sharedInstance()->currentRoute(), "");
}

}  // namespace
