/*
 * Binds the property modifier to the pitch of one sound source. Values go to setPitch() as the
 * curve yields them, without clamping here; a target of another class is ignored.
 */
#include "core/audio/CDSoundSourcePitchBender.h"

#include "platform/linux/CDSoundSource.h"

void CDSoundSourcePitchBender::_setTargetProperty(float newVal)
{
    if (auto* audio = dynamic_cast<CDSoundSource*>(target)) audio->setPitch(newVal);
}

float CDSoundSourcePitchBender::_getTargetProperty()
{
    auto* audio = dynamic_cast<CDSoundSource*>(target);
    return audio ? audio->pitch() : 0.0f;
}

void CDSoundSourcePitchBender::_stopTarget()
{
    if (auto* audio = dynamic_cast<CDSoundSource*>(target)) audio->stop();
}

const std::type_info& CDSoundSourcePitchBender::_allowableType()
{
    return typeid(CDSoundSource);
}
