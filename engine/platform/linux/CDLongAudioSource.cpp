/*
 * Drives one player for a long sound and keeps the settings that must outlive it. Volume, loop
 * count and mute are stored here and applied to the player that load creates; without a player,
 * the playback calls change only the flags. The player reports back here when it finishes or an
 * interruption ends, and a finish is passed on to the delegate.
 */
#include "platform/linux/CDLongAudioSource.h"

#include "platform/linux/CDAudioManager.h"
#include "platform/linux/CDUtilities.h"

CDLongAudioSource::~CDLongAudioSource() = default;

bool CDLongAudioSource::init()
{
    numberOfLoops_ = 0;
    volume_ = 1.0f;
    mute_ = false;
    enabled_ = true;
    paused_ = false;
    systemPaused_ = false;
    state_ = 0;
    return true;
}

void CDLongAudioSource::load(const char* filePath)
{
    const std::string path = filePath ? filePath : "";
    // The path is compared as given, before it is resolved. state_ becomes 1 even when no player
    // could be made, so the same failing path is not tried again until another one has been
    // loaded.
    if (state_ == 1 && path == audioSourceFilePath_) {
        pause();
        // rewind clears the mark that pause has just set, so the source ends up at the start and
        // not paused.
        rewind();
    } else {
        audioSourceFilePath_ = path;
        // The new player opens before the old one goes, so the output they share stays open.
        audioSourcePlayer_ = LinuxAudioPlayer::create(CDUtilities::fullPathFromRelativePath(path), nullptr);
        if (audioSourcePlayer_) {
            audioSourcePlayer_->prepareToPlay();
            audioSourcePlayer_->setDelegate(this);
            if (delegate_) delegate_->cdAudioSourceFileDidChange(this);
        }
    }
    if (audioSourcePlayer_) {
        // A muted source stays silent with its new file.
        audioSourcePlayer_->setVolume(mute_ ? 0.0f : volume_);
        audioSourcePlayer_->setNumberOfLoops(numberOfLoops_);
    }
    state_ = 1;
}

void CDLongAudioSource::play()
{
    if (!enabled_) return;
    systemPaused_ = false;
    paused_ = false;
    if (audioSourcePlayer_) audioSourcePlayer_->play();
}

void CDLongAudioSource::stop()
{
    paused_ = false;
    if (audioSourcePlayer_) audioSourcePlayer_->stop();
}

void CDLongAudioSource::pause()
{
    paused_ = true;
    if (audioSourcePlayer_) audioSourcePlayer_->pause();
}

void CDLongAudioSource::rewind()
{
    paused_ = false;
    if (audioSourcePlayer_) audioSourcePlayer_->rewind();
}

void CDLongAudioSource::resume()
{
    paused_ = false;
    if (audioSourcePlayer_) audioSourcePlayer_->play();
}

bool CDLongAudioSource::isPlaying()
{
    return state_ != 0 && audioSourcePlayer_ && audioSourcePlayer_->isPlaying();
}

void CDLongAudioSource::setVolume(float newVolume)
{
    volume_ = newVolume;
    // While muted, or before the first load, only the stored value changes; unmuting or loading
    // applies it.
    if (state_ == 1 && !mute_ && audioSourcePlayer_) audioSourcePlayer_->setVolume(newVolume);
}

void CDLongAudioSource::setNumberOfLoops(int loops)
{
    if (audioSourcePlayer_) audioSourcePlayer_->setNumberOfLoops(loops);
    numberOfLoops_ = loops;
}

void CDLongAudioSource::setMute(bool muteValue)
{
    if (muteValue == mute_) return;
    if (audioSourcePlayer_) audioSourcePlayer_->setVolume(muteValue ? 0.0f : volume_);
    mute_ = muteValue;
}

void CDLongAudioSource::setEnabled(bool enabledValue)
{
    if (enabledValue == enabled_) return;
    enabled_ = enabledValue;
    // Switching off also goes back to the start. Switching on again starts nothing by itself.
    if (!enabled_) {
        pause();
        rewind();
    }
}

void CDLongAudioSource::audioPlayerDidFinishPlaying(LinuxAudioPlayer* /*player*/, bool /*successfully*/)
{
    if (delegate_) delegate_->cdAudioSourceDidFinishPlaying(this);
}

void CDLongAudioSource::audioPlayerBeginInterruption(LinuxAudioPlayer* /*player*/) {}

void CDLongAudioSource::audioPlayerEndInterruption(LinuxAudioPlayer* player)
{
    // Switched off or paused during the interruption: it stays so.
    if (!enabled_ || paused_ || !player) return;
    // The mode's music permission binds only the background channel; other sources carry on
    // regardless of it.
    if (backgroundMusic_ && !CDAudioManager::sharedManager()->willPlayBackgroundMusic()) return;
    player->play();
}
