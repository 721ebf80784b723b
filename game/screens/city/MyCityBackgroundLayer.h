#pragma once

#include "framework/ui/MINode.h"

class MIScrollView;

// The city view: two background pictures side by side and every building at its place, in a
// view that scrolls sideways.
class MyCityBackgroundLayer : public MINode
{
public:
    MyCityBackgroundLayer() = default;
    ~MyCityBackgroundLayer() override;

    // Added to the parent at its centre with its size. Autoreleased.
    static MyCityBackgroundLayer* create(CCNode* parent);

    virtual bool init();
    bool handleNetworkResult(MIProtocol* protocol) override;
    void updateByData() override;
    void updateBySecond() override;

    void showCity();
    void hideCity();

    MINode* getContainer() const { return m_container; }

private:
    MINode* m_container = nullptr;
};
