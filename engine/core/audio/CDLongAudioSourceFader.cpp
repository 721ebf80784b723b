/*
 * Binds the property modifier to the volume of a long audio source. The base class's modify()
 * calls the setter with each value; a target of another class reads as 0 and is otherwise ignored.
 */
#include "core/audio/CDLongAudioSourceFader.h"

#include "platform/linux/CDLongAudioSource.h"

void CDLongAudioSourceFader::_setTargetProperty(float newVal)
{
    if (auto* audio = dynamic_cast<CDLongAudioSource*>(target)) audio->setVolume(newVal);
}

float CDLongAudioSourceFader::_getTargetProperty()
{
    auto* audio = dynamic_cast<CDLongAudioSource*>(target);
    return audio ? audio->volume() : 0.0f;
}

void CDLongAudioSourceFader::_stopTarget()
{
    if (auto* audio = dynamic_cast<CDLongAudioSource*>(target)) audio->pause();
}

const std::type_info& CDLongAudioSourceFader::_allowableType()
{
    return typeid(CDLongAudioSource);
}
