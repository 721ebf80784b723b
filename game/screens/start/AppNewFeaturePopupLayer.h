#pragma once

#include "framework/ui/BrennmarPopupLayer.h"

// Tells the player once a run what is new in the installed version: the platform parameters'
// new-feature text on a scrolling panel with an "i_known" button.
class AppNewFeaturePopupLayer : public BrennmarPopupLayer
{
public:
    static AppNewFeaturePopupLayer* create();

    AppNewFeaturePopupLayer();

    bool show(int argument) override;
};
