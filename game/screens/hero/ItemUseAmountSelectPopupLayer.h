#pragma once

#include "framework/ui/BrennmarPopupLayer.h"

class CCObject;

// How many leadership books to use: one, ten or all. The choice goes to the current screen as
// a confirmed message under the choice's tag.
class ItemUseAmountSelectPopupLayer : public BrennmarPopupLayer
{
public:
    static ItemUseAmountSelectPopupLayer* create();

    bool show(int argument) override;
    void onChoiceClicked(CCObject* sender = nullptr);

private:
    ItemUseAmountSelectPopupLayer() = default;
};
