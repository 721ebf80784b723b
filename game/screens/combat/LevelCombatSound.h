#pragma once

#include <string>

#include "core/CCObject.h"

class CCFiniteTimeAction;

// A sound effect as a step of an action sequence, so that it plays when the effect shows rather
// than when it is scheduled.
class LevelCombatSound : public CCObject
{
public:
    // The step playing the file (autoreleased).
    static CCFiniteTimeAction* action(const char* file);
    void play();

private:
    explicit LevelCombatSound(const char* file) : m_file(file) {}
    std::string m_file;
};
