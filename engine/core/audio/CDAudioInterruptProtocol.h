#pragma once

// Audio objects that can be muted and switched off as a whole.
class CDAudioInterruptProtocol
{
public:
    virtual ~CDAudioInterruptProtocol() = default;
    virtual bool mute() = 0;
    virtual void setMute(bool muteValue) = 0;
    virtual bool enabled() = 0;
    virtual void setEnabled(bool enabledValue) = 0;
};
