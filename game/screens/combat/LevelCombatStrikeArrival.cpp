#include "screens/combat/LevelCombatStrikeArrival.h"

#include "framework/MI.h"
#include "screens/combat/LevelCombatMainLayer.h"

void LevelCombatStrikeArrival::arrive()
{
    if (!m_seen) {
        m_scene->setStrengthDisplay(m_strength);
        return;
    }
    m_scene->showStrengthChange(m_damage);
    m_scene->setStrengthDisplay(m_strength);
    if (MI* mi = MI::sharedMI()) mi->playEffect("take_normal_damage.mp3", false);
}
