#pragma once

#include <cstdint>

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class Boost;
class BuffTableView;
class EffectData;

// Every boost on offer with the time left of the running ones; a row opens the shop that sells
// it, after a warning when a boost of that effect still runs.
class BuffPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kBuffPopup;
    static constexpr int kReplacePromptTag = ScreenTag::kBuffReplacePrompt;

    ~BuffPopupLayer() override;
    static BuffPopupLayer* create();

    bool show(int argument) override;
    void updateBySecond() override;
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    const char* getHelpFileName() override { return "buff.hlp"; }

    BuffTableView* getTable() const { return m_table; }

    // The player's boost of the effect while time is left on it, else null.
    static EffectData* runningBoost(int32_t effectType);
    // The replace prompt for a running effect, else the shop of the boost.
    static void offer(Boost* boost);

private:
    BuffPopupLayer();

    Retained<BuffTableView> m_table;
};
