#pragma once

#include <cstdint>

#include "core/CCObject.h"

class LevelCombatMainLayer;

// The end of an enemy's blow at the hero: the loss, and the strength as it was when the blow was
// scheduled. A blow that is not seen (no picture for its kind) only sets the strength shown.
class LevelCombatStrikeArrival : public CCObject
{
public:
    LevelCombatStrikeArrival(LevelCombatMainLayer* scene, int64_t damage, int64_t strength, bool seen = true)
        : m_scene(scene), m_damage(damage), m_strength(strength), m_seen(seen)
    {
    }
    void arrive();

private:
    // The scene runs the action that holds this, so it outlives it.
    LevelCombatMainLayer* m_scene;
    int64_t m_damage;
    int64_t m_strength;
    bool m_seen;
};
