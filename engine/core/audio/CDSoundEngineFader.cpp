/*
 * Binds the property modifier to the master gain of the sound engine, so one fade affects the
 * engine as a whole. A target of another class reads as 0 and is not changed.
 */
#include "core/audio/CDSoundEngineFader.h"

#include "platform/linux/CDSoundEngine.h"

void CDSoundEngineFader::_setTargetProperty(float newVal)
{
    if (auto* audio = dynamic_cast<CDSoundEngine*>(target)) audio->setMasterGain(newVal);
}

float CDSoundEngineFader::_getTargetProperty()
{
    auto* audio = dynamic_cast<CDSoundEngine*>(target);
    return audio ? audio->masterGain() : 0.0f;
}

void CDSoundEngineFader::_stopTarget()
{
    if (auto* audio = dynamic_cast<CDSoundEngine*>(target)) audio->stopAllSounds();
}

const std::type_info& CDSoundEngineFader::_allowableType()
{
    return typeid(CDSoundEngine);
}
