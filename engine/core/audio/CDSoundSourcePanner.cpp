/*
 * Binds the property modifier to the pan of one sound source. The stop hook ends the sound itself,
 * not just the panning; a target of another class is ignored.
 */
#include "core/audio/CDSoundSourcePanner.h"

#include "platform/linux/CDSoundSource.h"

void CDSoundSourcePanner::_setTargetProperty(float newVal)
{
    if (auto* audio = dynamic_cast<CDSoundSource*>(target)) audio->setPan(newVal);
}

float CDSoundSourcePanner::_getTargetProperty()
{
    auto* audio = dynamic_cast<CDSoundSource*>(target);
    return audio ? audio->pan() : 0.0f;
}

void CDSoundSourcePanner::_stopTarget()
{
    if (auto* audio = dynamic_cast<CDSoundSource*>(target)) audio->stop();
}

const std::type_info& CDSoundSourcePanner::_allowableType()
{
    return typeid(CDSoundSource);
}
