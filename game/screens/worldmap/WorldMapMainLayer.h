#pragma once

#include <cstdint>

#include "screens/main/BrennmarMainLayer.h"

class CCNode;
class WorldMap;
class WorldMapBackgroundLayer;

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
    void onPopupShown() override;
    void onAllPopupsClosed() override;
    WorldMap* getWorldMap() override { return m_worldMap; }

    void moveTo(int32_t row, int32_t column);
    void showCenterCoordinate(int32_t column, int32_t row);
    // The centre last shown; -1 before the first scroll.
    int32_t getShownCenterRow() const { return m_shownCenterRow; }
    int32_t getShownCenterColumn() const { return m_shownCenterColumn; }

    WorldMapBackgroundLayer* getBackgroundLayer() const { return m_background; }
    // Null until built.
    CCNode* getForegroundLayer() const { return m_foreground; }
    CCNode* getFullScreenForegroundLayer() const { return m_fullScreenForeground; }

private:
    WorldMap* m_worldMap = nullptr;
    WorldMapBackgroundLayer* m_background = nullptr;
    CCNode* m_foreground = nullptr;
    CCNode* m_fullScreenForeground = nullptr;
    int32_t m_shownCenterRow = -1;
    int32_t m_shownCenterColumn = -1;
};
