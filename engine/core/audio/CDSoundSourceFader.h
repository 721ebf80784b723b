/*
 * Declares the hooks through which modify() reaches one source's gain and, if asked, stops it on
 * completion.
 */
#pragma once

#include "core/audio/CDPropertyModifier.h"

// Drives the gain of a CDSoundSource.
class CDSoundSourceFader : public CDPropertyModifier
{
protected:
    void _setTargetProperty(float newVal) override;
    float _getTargetProperty() override;
    void _stopTarget() override;
    const std::type_info& _allowableType() override;
};
