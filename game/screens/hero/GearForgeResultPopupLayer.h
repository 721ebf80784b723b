#pragma once

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class GearData;

// The gear a forging made: its name, level, image on a turning shine, effects and rune.
class GearForgeResultPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kGearForgeResult;

    ~GearForgeResultPopupLayer() override;
    // Null without gear. Autoreleased.
    static GearForgeResultPopupLayer* create(GearData* gear);

    bool show(int argument) override;
    void onOkClicked(CCObject* sender = nullptr);

    GearData* getGearData() const { return m_gear; }

private:
    explicit GearForgeResultPopupLayer(GearData* gear);

    Retained<GearData> m_gear;
};
