#pragma once

#include <string>

#include "framework/ui/BrennmarPopupLayer.h"

// A picture and a text explaining a piece of the fight: a long-touched tile or item, or the first
// sight of an item kind. A touch anywhere closes it.
class LevelCombatItemDetailPopupLayer : public BrennmarPopupLayer
{
public:
    static LevelCombatItemDetailPopupLayer* create(const char* image, const char* text);
    bool show(int argument) override;

    // The full-screen button that closes a detail popup, and the blinking hint at its foot.
    static void addCloseAnywhere(BrennmarPopupLayer* popup);
    static void addLongTouchHint(BrennmarPopupLayer* popup);

private:
    LevelCombatItemDetailPopupLayer(const char* image, const char* text);
    std::string m_image;
    std::string m_text;
};
