#pragma once

#include "core/audio/CDPropertyModifier.h"

// Drives the master gain of a CDSoundEngine; completing stops all its sounds.
class CDSoundEngineFader : public CDPropertyModifier
{
protected:
    void _setTargetProperty(float newVal) override;
    float _getTargetProperty() override;
    void _stopTarget() override;
    const std::type_info& _allowableType() override;
};
