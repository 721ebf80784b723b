#pragma once

#include <cstdint>

#include "screens/main/BrennmarMainLayer.h"

class CCNode;
class WorldMap;
class WorldMapBackgroundLayer;
class WorldMapForegroundLayer;
class WorldMapFullScreenForegroundLayer;

// The world-map scene: the scrolling map, its frame and the HUD over it, built once the scene has
// entered. It keeps the window it was made with for as long as it lives, and relays jumps, the
// centre coordinate and full-screen mode between its layers. Entered only after a map query has
// filled the window.
class WorldMapMainLayer : public BrennmarMainLayer
{
public:
    static constexpr int kTag = 6400000;
    // Raised by the HUD's full-screen and restore buttons (button 1001, no data).
    static constexpr int kFullScreenTag = 6400100;
    static constexpr int kRestoreTag = 6400101;

    WorldMapMainLayer() = default;
    ~WorldMapMainLayer() override;

    // Retains the window. Autoreleased.
    static WorldMapMainLayer* create(WorldMap* worldMap);

    bool init() override;
    void onEnterTransitionDidFinish() override;
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    void onPopupShown() override;
    void onAllPopupsClosed() override;
    WorldMap* getWorldMap() override { return m_worldMap; }

    void moveTo(int32_t row, int32_t column);
    void showCenterCoordinate(int32_t column, int32_t row);
    // The centre last shown; -1 before the first scroll.
    int32_t getShownCenterRow() const;
    int32_t getShownCenterColumn() const;

    WorldMapBackgroundLayer* getBackgroundLayer() const { return m_background; }
    // Null until built.
    WorldMapForegroundLayer* getForegroundLayer() const { return m_foreground; }
    WorldMapFullScreenForegroundLayer* getFullScreenForegroundLayer() const { return m_fullScreenForeground; }

private:
    WorldMap* m_worldMap = nullptr;
    WorldMapBackgroundLayer* m_background = nullptr;
    WorldMapForegroundLayer* m_foreground = nullptr;
    WorldMapFullScreenForegroundLayer* m_fullScreenForeground = nullptr;
};
