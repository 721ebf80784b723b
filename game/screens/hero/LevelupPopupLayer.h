#pragma once

#include <cstdint>

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/ScreenTags.h"

// Celebrates a hero level-up: a turning shine behind the banner and the hero level and unspent
// skill points before and after. Shown at once without animation; any tap closes it.
class LevelupPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kHeroLevelUpPopup;
    static constexpr float kShineTurnSeconds = 10.0f;

    LevelupPopupLayer(int32_t oldLevel, int32_t level, int32_t oldPoints, int32_t points);
    ~LevelupPopupLayer() override = default;

    // Autoreleased; the caller shows it through the main layer.
    static LevelupPopupLayer* create(int32_t oldLevel, int32_t level, int32_t oldPoints, int32_t points);

    bool show(int argument) override;

private:
    void addRow(const char* label, int32_t before, int32_t after, float y, float b);

    int32_t m_oldLevel;
    int32_t m_level;
    int32_t m_oldPoints;
    int32_t m_points;
};
