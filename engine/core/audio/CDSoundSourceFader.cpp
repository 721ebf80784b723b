/*
 * Binds the property modifier to the gain of one sound source. Each hook casts the target again,
 * so one of another class is not changed and reads as 0.
 */
#include "core/audio/CDSoundSourceFader.h"

#include "platform/linux/CDSoundSource.h"

void CDSoundSourceFader::_setTargetProperty(float newVal)
{
    if (auto* audio = dynamic_cast<CDSoundSource*>(target)) audio->setGain(newVal);
}

float CDSoundSourceFader::_getTargetProperty()
{
    auto* audio = dynamic_cast<CDSoundSource*>(target);
    return audio ? audio->gain() : 0.0f;
}

void CDSoundSourceFader::_stopTarget()
{
    if (auto* audio = dynamic_cast<CDSoundSource*>(target)) audio->stop();
}

const std::type_info& CDSoundSourceFader::_allowableType()
{
    return typeid(CDSoundSource);
}
