#pragma once

#include <memory>
#include <string>

#include "core/CCObject.h"
#include "core/audio/CDAudioInterruptProtocol.h"
#include "platform/linux/LinuxAudioPlayer.h"

class CDLongAudioSource;

// Hears a long audio source; both operations do nothing unless overridden.
class CDLongAudioSourceDelegate
{
public:
    virtual ~CDLongAudioSourceDelegate() = default;
    virtual void cdAudioSourceDidFinishPlaying(CDLongAudioSource* /*audioSource*/) {}
    virtual void cdAudioSourceFileDidChange(CDLongAudioSource* /*audioSource*/) {}
};

// One channel of long audio (music): a player for the loaded file with its own volume, loop
// count, mute and enable switches, and the paused state the manager asks about. Main thread.
class CDLongAudioSource : public CCObject, public CDAudioInterruptProtocol, public LinuxAudioPlayerDelegate
{
public:
    CDLongAudioSource() = default;
    ~CDLongAudioSource() override;

    bool init();
    // Loads the file, or rewinds it when it is the file already loaded. A file that cannot be
    // played leaves the source loaded without a player: it stays silent.
    void load(const char* filePath);

    void play();
    void stop();
    void pause();
    void rewind();
    void resume();
    bool isPlaying();

    void setVolume(float newVolume);
    // The stored volume, also while muted.
    float volume() const { return volume_; }
    void setNumberOfLoops(int loops);
    int numberOfLoops() const { return numberOfLoops_; }

    bool mute() override { return mute_; }
    void setMute(bool muteValue) override;
    bool enabled() override { return enabled_; }
    void setEnabled(bool enabledValue) override;

    void audioPlayerDidFinishPlaying(LinuxAudioPlayer* player, bool successfully) override;
    void audioPlayerBeginInterruption(LinuxAudioPlayer* player) override;
    void audioPlayerEndInterruption(LinuxAudioPlayer* player) override;

    LinuxAudioPlayer* audioSourcePlayer() const { return audioSourcePlayer_.get(); }
    const std::string& audioSourceFilePath() const { return audioSourceFilePath_; }
    CDLongAudioSourceDelegate* delegate() const { return delegate_; }
    void setDelegate(CDLongAudioSourceDelegate* delegate) { delegate_ = delegate; }
    bool backgroundMusic() const { return backgroundMusic_; }
    void setBackgroundMusic(bool backgroundMusic) { backgroundMusic_ = backgroundMusic; }
    bool paused() const { return paused_; }
    bool systemPaused() const { return systemPaused_; }
    void setSystemPaused(bool systemPaused) { systemPaused_ = systemPaused; }
    // 0 before the first load, 1 after.
    int state() const { return state_; }

private:
    std::unique_ptr<LinuxAudioPlayer> audioSourcePlayer_;
    std::string audioSourceFilePath_;
    int numberOfLoops_ = 0;
    float volume_ = 1.0f;
    CDLongAudioSourceDelegate* delegate_ = nullptr;
    bool mute_ = false;
    bool enabled_ = true;
    bool backgroundMusic_ = false;
    bool paused_ = false;
    bool systemPaused_ = false;
    int state_ = 0;
};
