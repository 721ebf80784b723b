/*
 * Runs the game's facade against the real audio engine and file lookup, over temporary folders.
 * Requests go in through the facade, and the results are read both from it and from the engine
 * beneath. The facade, the profile and the audio engine are shared instances, so the fixture
 * installs the facade for each test and takes all three down afterwards. A new facade starts with
 * its music paused, so a test that wants music at once has to unpause it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine.h"
#include "framework/BrennmarMI.h"
#include "framework/MIResource.h"
#include "framework/Profile.h"
#include "game/framework/FrameworkTestSupport.h"
#include "game/framework/ScopedNotifyDecoder.h"
#include "support/AudioFixtures.h"

using namespace AudioFixtures;

namespace {

// The game's facade installed over temporary folders holding a theme and an effect, with sound
// mixed on a loopback device.
class MITest : public LoopbackAudioTest
{
protected:
    // The decoder and the folders are members, so they are ready before this body runs, and the
    // sound files exist before the facade is installed.
    MITest()
    {
        folders.resources.write("music/theme.wav", wave(1, 22050, 16, rampPcm(2205, 1, 16)));
        folders.resources.write("music/battle.wav", wave(1, 22050, 16, rampPcm(2205, 1, 16)));
        folders.resources.write("sfx/hit.wav", wave(1, 22050, 16, rampPcm(220, 1, 16)));
        MI::setSharedMI(new BrennmarMI());
        mi = MI::sharedMI();
    }

    ~MITest() override
    {
        // The members are destroyed after this body, so the sound files stay in place until the
        // audio engine has ended.
        MI::purgeSharedMI();
        Profile::purgeSharedProfile();
        SimpleAudioEngine::end();
    }

    static CDLongAudioSource* music() { return CDAudioManager::sharedManager()->backgroundMusic(); }
    // Buffers are numbered from 0, so a valid buffer 0 means that an effect was loaded.
    static bool soundEngineHasBuffer() { return CDAudioManager::sharedManager()->soundEngine()->validateBufferId(0); }
    static bool playing() { return SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying(); }

    ScopedNotifyDecoder decoder;
    GameFolders folders;
    MI* mi = nullptr;
};

TEST_F(MITest, InstallingSetsTheSearchPathsAndTheResourceLists)
{
    EXPECT_EQ(MI::sharedMI(), mi);
    // The engine's own root entry, the resources, comes last.
    EXPECT_EQ(CCFileUtils::sharedFileUtils()->getSearchPaths(), (std::vector<std::string>{folders.writable(), ""}));
    EXPECT_EQ(CCFileUtils::sharedFileUtils()->fullPathForFilename("sfx/hit.wav"),
              folders.resourceRoot() + "sfx/hit.wav");
    EXPECT_NE(MIResource::loadedList(), nullptr);
    EXPECT_EQ(mi->getWritablePath(), folders.writable());
    EXPECT_STREQ(mi->getDefaultFontName(), "DejaVu Sans");

    // A downloaded copy wins over the bundle's.
    folders.home.write("data/brennmar/music/theme.wav", "new");
    // This is the first lookup of the name in this test, made after the copy is written. The
    // engine remembers the paths it has found, so an earlier lookup could have kept the bundle's
    // path. The writable folder comes first in the search paths, hence its copy is found.
    EXPECT_EQ(CCFileUtils::sharedFileUtils()->fullPathForFilename("music/theme.wav"),
              folders.writable() + "music/theme.wav");
}

TEST_F(MITest, MusicAskedTwiceWhilePlayingStartsOnce)
{
    mi->setBackgroundMusicPaused(false);
    mi->playBackgroundMusic("music/theme.wav", true);
    EXPECT_TRUE(playing());
    EXPECT_TRUE(mi->isBackgroundMusicPlaying());
    // A loop count of -1 repeats without end, and 0 plays the track once.
    EXPECT_EQ(music()->numberOfLoops(), -1);

    // Not started again: the loop setting of the first request stays.
    mi->playBackgroundMusic("music/theme.wav", false);
    EXPECT_TRUE(playing());
    EXPECT_EQ(music()->numberOfLoops(), -1);

    // Another name does replace the running track, and this time the loop setting of the new
    // request counts.
    mi->playBackgroundMusic("music/battle.wav", false);
    EXPECT_TRUE(playing());
    EXPECT_EQ(music()->numberOfLoops(), 0);
    EXPECT_STREQ(mi->getBackgroundMusicName()->getCString(), "music/battle.wav");
    EXPECT_EQ(music()->audioSourceFilePath(), folders.resourceRoot() + "music/battle.wav");
}

TEST_F(MITest, MusicAskedWhilePausedStartsLoopedOnUnpause)
{
    EXPECT_TRUE(mi->isBackgroundMusicPaused());
    // While paused the facade only keeps the name. The request for a single play is not kept with
    // it, so unpausing below starts the track with a loop count of -1.
    mi->playBackgroundMusic("music/theme.wav", false);
    EXPECT_FALSE(playing());
    EXPECT_FALSE(mi->isBackgroundMusicPlaying());
    EXPECT_STREQ(mi->getBackgroundMusicName()->getCString(), "music/theme.wav");

    mi->setBackgroundMusicPaused(false);
    EXPECT_TRUE(playing());
    EXPECT_TRUE(mi->isBackgroundMusicPlaying());
    EXPECT_EQ(music()->numberOfLoops(), -1);

    mi->setBackgroundMusicPaused(true);
    EXPECT_FALSE(playing());
    EXPECT_TRUE(mi->isBackgroundMusicPaused());
    mi->setBackgroundMusicPaused(false);
    EXPECT_TRUE(playing());
}

TEST_F(MITest, EffectsAreSilentWhileSoundIsMuted)
{
    Profile::sharedProfile()->setSoundMute(true);
    // The mute setting is read from the profile at the time of the call. A muted effect is not
    // even loaded, which the missing buffer shows.
    EXPECT_EQ(mi->playEffect("sfx/hit.wav", false), -1);
    EXPECT_FALSE(soundEngineHasBuffer());
    Profile::sharedProfile()->setSoundMute(false);
    const int id = mi->playEffect("sfx/hit.wav", true);
    EXPECT_GE(id, 0);
    // A non-negative id is not enough to count as played: it must also lie below kCDPlayRefused.
    EXPECT_LT(static_cast<uint32_t>(id), kCDPlayRefused);
}

}  // namespace
