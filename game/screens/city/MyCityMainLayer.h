#pragma once

#include <cstdint>

#include "screens/main/BrennmarMainLayer.h"

class MyCityBackgroundLayer;

// The player's home screen: the city view, built once the screen has entered (after its
// pictures were loaded), hidden while popups cover it.
class MyCityMainLayer : public BrennmarMainLayer
{
public:
    static constexpr int kTag = 400000;

    MyCityMainLayer();
    ~MyCityMainLayer() override;

    // Built by the facade's replace-main-layer. Autoreleased.
    static MyCityMainLayer* create();
    // Run once by the next city that enters: kind 0 opens building value's popup.
    static void setEnterAction(int32_t kind, int32_t value);

    bool init() override;
    void onEnterTransitionDidFinish() override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    void onPopupShown() override;
    void onAllPopupsClosed() override;

    MyCityBackgroundLayer* getBackgroundLayer() const { return m_background; }

private:
    MyCityBackgroundLayer* m_background = nullptr;
};
