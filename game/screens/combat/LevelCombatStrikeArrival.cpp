/*
 * Shows a blow's result on the scene from values captured beforehand.
 */
#include "screens/combat/LevelCombatStrikeArrival.h"

#include "framework/MI.h"
#include "screens/combat/LevelCombatMainLayer.h"

void LevelCombatStrikeArrival::arrive()
{
    if (!m_seen) {
        // The strength is an absolute value, not a difference, so skipping the loss leaves it
        // right.
        m_scene->setStrengthDisplay(m_strength);
        return;
    }
    m_scene->showStrengthChange(m_damage);
    m_scene->setStrengthDisplay(m_strength);
    MI::sharedMI()->playEffect("take_normal_damage.mp3", false);
}
