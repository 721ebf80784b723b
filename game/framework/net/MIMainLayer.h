#pragma once

#include <cstdint>

#include "framework/ui/MILayer.h"

class CCScene;
class MIBlockLayer;
class MIConnectingLayer;
class MIPopupLayer;

// Base of every full-screen main layer. While on screen it drains the socket's events on the
// main thread, routes them to its handlers, removes the connecting overlay when an answer comes
// and keeps an idle connection alive.
class MIMainLayer : public MILayer
{
public:
    static constexpr float kPumpInterval = 0.3f;
    static constexpr int64_t kKeepAliveMillis = 60000;

    MIMainLayer() = default;
    ~MIMainLayer() override;

    // Resets the popup z-order counter, stands at z-order 0 and takes the back key.
    bool init() override;
    // Becomes the current main layer and starts pumping.
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Shows and opens the popup on this screen.
    virtual void showPopup(MIPopupLayer* popup);
    virtual MIBlockLayer* getBlockLayer() { return m_blockLayer; }
    virtual void setBlockLayer(MIBlockLayer* layer) { m_blockLayer = layer; }
    virtual MIConnectingLayer* getConnectingLayer() { return m_connectingLayer; }
    virtual void setConnectingLayer(MIConnectingLayer* layer) { m_connectingLayer = layer; }

    // The last main layer that finished entering and is still alive, or null.
    static MIMainLayer* getCurrentMainLayer();
    // A new scene (autoreleased) holding the layer.
    static CCScene* createSceneWithLayer(MILayer* layer);

    MIBlockLayer* showBlockLayer();
    void removeBlockLayer();

    // Handles every queued socket event, then sends a keep-alive when the connection has been
    // idle long enough.
    void pumpSocketEvents(float delta);

private:
    void removeConnectingLayer();

    MIBlockLayer* m_blockLayer = nullptr;
    MIConnectingLayer* m_connectingLayer = nullptr;
};
