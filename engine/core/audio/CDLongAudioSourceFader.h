#pragma once

#include "core/audio/CDPropertyModifier.h"

// Drives the volume of a CDLongAudioSource; completing pauses it.
class CDLongAudioSourceFader : public CDPropertyModifier
{
protected:
    void _setTargetProperty(float newVal) override;
    float _getTargetProperty() override;
    void _stopTarget() override;
    const std::type_info& _allowableType() override;
};
