#pragma once

#include "framework/ui/MINode.h"

class MyCityBackgroundContainer;

// The city view: the container of backgrounds, buildings and soldiers in a view that scrolls
// sideways, and the screens that the buildings' queries open when their replies arrive:
// "MyCityStrongholdPopupLayer" (value and object unused), "WonderPopupLayer" (object the Wonder)
// and "MyCityPrisonPopupLayer" (object the CCArray of prisoners' owners).
class MyCityBackgroundLayer : public MINode
{
public:
    MyCityBackgroundLayer() = default;
    ~MyCityBackgroundLayer() override;

    // Added to the parent at its centre with its size. Autoreleased.
    static MyCityBackgroundLayer* create(CCNode* parent);

    virtual bool init();
    bool handleNetworkResult(MIProtocol* protocol) override;
    bool handleNotify(MIProtocol* push) override;
    void updateByData() override;
    void updateBySecond() override;

    void showCity();
    void hideCity();

    MyCityBackgroundContainer* getContainer() const { return m_container; }

private:
    MyCityBackgroundContainer* m_container = nullptr;
};
