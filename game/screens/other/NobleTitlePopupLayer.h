#pragma once

#include <cstdint>

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"

class MILabelTTF;
class MIProgressTimerEx;

// The player's noble title from his prestige: the title reached, the way to the next one, his
// capture and execution counters and what the current and the next title give. Reads only.
class NobleTitlePopupLayer : public BrennmarPopupLayer
{
public:
    ~NobleTitlePopupLayer() override;
    static NobleTitlePopupLayer* create();

    bool show(int argument) override;
    const char* getHelpFileName() override { return "title.hlp"; }

    // The bar's share of the way from the reached level's requirement to the next one's.
    static float progressPercentage(int32_t prestige, int32_t reached, int32_t next);

    MILabelTTF* getProgressLabel() const { return m_progressLabel; }
    MIProgressTimerEx* getProgressBar() const { return m_progressBar; }
    // The label "next_level" heads; null at the top.
    MILabelTTF* getNextLevelLabel() const { return m_nextLevelLabel; }
    // The effect lines of the current and the next level in their order.
    int getCurrentEffectCount() const { return m_currentEffects; }
    int getNextEffectCount() const { return m_nextEffects; }

private:
    NobleTitlePopupLayer();

    // One line per effect from the height down; returns the height under the last line.
    float addEffectLines(CCArray* effects, float y, int& count);

    Retained<MILabelTTF> m_progressLabel;
    Retained<MIProgressTimerEx> m_progressBar;
    Retained<MILabelTTF> m_nextLevelLabel;
    int m_currentEffects = 0;
    int m_nextEffects = 0;
};
