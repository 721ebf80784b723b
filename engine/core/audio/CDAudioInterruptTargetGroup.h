#pragma once

#include <vector>

#include "core/CCObject.h"
#include "core/audio/CDAudioInterruptProtocol.h"

// Passes one mute switch and one enable switch on to any number of audio objects.
class CDAudioInterruptTargetGroup : public CCObject, public CDAudioInterruptProtocol
{
public:
    CDAudioInterruptTargetGroup() = default;
    ~CDAudioInterruptTargetGroup() override;

    bool init();
    // The member takes the group's switches at once. Members that are engine objects are
    // retained while they belong.
    void addAudioInterruptTarget(CDAudioInterruptProtocol* interruptibleTarget);
    // Removes that very member.
    void removeAudioInterruptTarget(CDAudioInterruptProtocol* interruptibleTarget);

    bool mute() override { return mute_; }
    void setMute(bool muteValue) override;
    bool enabled() override { return enabled_; }
    void setEnabled(bool enabledValue) override;

private:
    bool mute_ = false;
    bool enabled_ = true;
    std::vector<CDAudioInterruptProtocol*> children_;
};
