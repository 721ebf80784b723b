#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/ui/MINode.h"
#include "scene/extensions/CCScrollViewDelegate.h"

class MIScrollView;
class PendingOrderTroopMarch;
class WorldMap;
class WorldMapBackgroundContainer;
class WorldMapViewport;

// The scrolling world map under the HUD. It shows the cells of the window in view, asks the
// server for a new window when the view nears the window's edge or jumps, and keeps the window's
// marches and sites current from replies, pushes and a one-second tick. One map query at a time,
// and, outside jumps and edge shifts, at most one a second. Popups of the map it opens by class
// name when an owner's summary arrives: "MapItemCityPopupLayer" and "MapItemCampPopupLayer"
// (object the item).
class WorldMapBackgroundLayer : public MINode, public CCScrollViewDelegate
{
public:
    static constexpr int kShowArmyTag = 5300100;
    static constexpr int64_t kQueryIntervalMillis = 1000;

    WorldMapBackgroundLayer();
    ~WorldMapBackgroundLayer() override;

    // Retains the window; added to the parent at its centre with its size. Autoreleased.
    static WorldMapBackgroundLayer* create(WorldMap* worldMap, CCNode* parent);

    virtual bool init();
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    bool handleNotify(MIProtocol* push) override;
    bool handleSocketEvent(int type, CCObject* object) override;
    void updateBySecond() override;
    void scrollViewDidScroll(CCScrollView* view) override;
    void scrollViewDidZoom(CCScrollView*) override {}

    // Jumps to the cell: realigns the window, centres the cell and asks for it at once.
    void moveTo(int32_t row, int32_t column);
    void suspend();
    void resume();
    void requestMapUpdate(bool force);
    // A map query's or teleport's reply that the main layer kept for itself still ends the wait
    // for it.
    void endQueryOf(MIProtocol* reply);
    void tickMarches(float delta);
    void refreshMarchesInView();

    WorldMap* getWorldMap() const { return m_worldMap; }
    WorldMapBackgroundContainer* getContainer() const { return m_container; }
    MIScrollView* getScrollView() const { return m_scrollView; }
    const WorldMapViewport& getViewport() const { return *m_viewport; }
    bool isSuspended() const { return m_suspended; }
    bool isQueryInFlight() const { return m_queryInFlight; }
    bool isQueryPending() const { return m_queryPending; }

private:
    void queryMapAtViewCenter();
    void sendMapQuery(int32_t row, int32_t column);
    // Drops every sprite and draws the window again.
    void redraw();
    void syncViewportOrigin();
    void addMarchOf(MIProtocol* protocol);

    WorldMap* m_worldMap = nullptr;
    WorldMapBackgroundContainer* m_container = nullptr;
    MIScrollView* m_scrollView = nullptr;
    std::unique_ptr<WorldMapViewport> m_viewport;
    bool m_suspended = false;
    bool m_queryInFlight = false;
    bool m_queryPending = false;
    int64_t m_lastQueryTime = 0;
    // Reused by the march walks of every scrolled frame and of the second tick.
    std::vector<PendingOrderTroopMarch*> m_marchWalk;
};
