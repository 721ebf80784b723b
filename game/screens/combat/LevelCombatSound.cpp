/*
 * Turns a sound file into a callback action that plays it when run.
 */
#include "screens/combat/LevelCombatSound.h"

#include "framework/MI.h"
#include "scene/actions/CCCallFunc.h"

CCFiniteTimeAction* LevelCombatSound::action(const char* file)
{
    auto* sound = new LevelCombatSound(file);
    CCFiniteTimeAction* step = CCCallFunc::create(sound, callfunc_selector(LevelCombatSound::play));
    // CCCallFunc retains its target, so the action now keeps the sound alive.
    sound->release();
    return step;
}

void LevelCombatSound::play()
{
    MI::sharedMI()->playEffect(m_file.c_str(), false);
}
