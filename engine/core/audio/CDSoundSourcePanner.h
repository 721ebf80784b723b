/*
 * Declares the hooks through which modify() moves one source's pan and, if asked, stops it on
 * completion.
 */
#pragma once

#include "core/audio/CDPropertyModifier.h"

// Drives the pan of a CDSoundSource.
class CDSoundSourcePanner : public CDPropertyModifier
{
protected:
    void _setTargetProperty(float newVal) override;
    float _getTargetProperty() override;
    void _stopTarget() override;
    const std::type_info& _allowableType() override;
};
