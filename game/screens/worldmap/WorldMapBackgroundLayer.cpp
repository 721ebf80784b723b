/*
 * Draws the moving world map and keeps it in step with the server. Scrolling drives the drawing:
 * scrollViewDidScroll works out the cells in view, marks the items, then lets the container bind
 * sprites and refreshMarchesInView update marches and trails. Code that changes the window's data
 * calls redraw to drop what is drawn and then runs a scroll pass to bind it again. The window's
 * origin is held in both the WorldMap and the viewport, so the two must change together. Replies
 * and pushes edit the list of marches, and the next scroll or one-second tick shows the change.
 */
#include "screens/worldmap/WorldMapBackgroundLayer.h"

#include <algorithm>

#include "core/CCArray.h"
#include "data/GameData.h"
#include "framework/MI.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/net/MIProtocol.h"
#include "framework/net/MISocketEvent.h"
#include "framework/ui/MIScrollView.h"
#include "model/Player.h"
#include "model/map/WorldMap.h"
#include "model/map/WorldMapCoord.h"
#include "model/map/WorldMapItem.h"
#include "model/map/WorldMapItemResource.h"
#include "model/orders/PendingOrder.h"
#include "model/orders/PendingOrderTroopMarch.h"
#include "protocol/army/ProtocolMarchRequest.h"
#include "protocol/map/ProtocolMapPlayerQuery.h"
#include "protocol/map/ProtocolMapQuery.h"
#include "protocol/map/ProtocolMapScout.h"
#include "protocol/map/ProtocolMapTeleport.h"
#include "protocol/orders/ProtocolPendingOrderSpeedUp.h"
#include "protocol/push/ProtocolNotifyOrderChange.h"
#include "protocol/push/ProtocolNotifyOrderComplete.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"
#include "screens/worldmap/WorldMapArraySnapshot.h"
#include "screens/worldmap/WorldMapBackgroundContainer.h"
#include "screens/worldmap/WorldMapMainLayer.h"
#include "screens/worldmap/WorldMapTroopMarchSprite.h"
#include "screens/worldmap/WorldMapViewport.h"

namespace {

// An order is handled as a march in the pushes and the speed-up reply when its type is this value.
constexpr int32_t kMarchOrderType = 3;
// The kind of march whose load is taken off a resource site when it reaches phase 4.
constexpr int32_t kHarvestKind = 0;
// Marches of this kind and of kRallyJoinKind stay in the list when their order completes; a new
// map query is sent for them instead.
constexpr int32_t kCampKind = 5;
constexpr int32_t kRallyJoinKind = 7;
constexpr int32_t kCityItem = 0;
constexpr int32_t kResourceItem = 1;
constexpr int32_t kCampItem = 3;
// The replies that start a march towards a cell of the map.
constexpr int32_t kMarchReplies[] = {40605, 40607, 40615, 40609, 40610, 40322, 40611};

// Goes with the order id whenever a march is looked up in the window, so that the march found
// belongs to this player.
int64_t currentPlayerId()
{
    return Player::sharedPlayer()->getPlayerId();
}

// The socket matches replies to requests in order and drops a second request while one waits;
// every request of the screens shows the connecting overlay until its reply, so the overlay
// tells whether one is outstanding.
bool requestOutstanding()
{
    // Without a current screen there is no overlay to look at, which counts as nothing
    // outstanding.
    MIMainLayer* screen = MIMainLayer::getCurrentMainLayer();
    return screen != nullptr && screen->getConnectingLayer() != nullptr;
}

}  // namespace

WorldMapBackgroundLayer::WorldMapBackgroundLayer() = default;

WorldMapBackgroundLayer::~WorldMapBackgroundLayer()
{
    // These match the retains in create and init; the container and scroll view are still null if
    // init never ran.
    if (m_container != nullptr) m_container->release();
    if (m_scrollView != nullptr) m_scrollView->release();
    if (m_worldMap != nullptr) m_worldMap->release();
}

WorldMapBackgroundLayer* WorldMapBackgroundLayer::create(WorldMap* worldMap, CCNode* parent)
{
    // The layer joins its parent before init runs, because the scroll pass looks for the main
    // layer through getParent. The parent's child list then holds the layer, and autorelease gives
    // up the reference that new returned.
    auto* layer = new WorldMapBackgroundLayer();
    layer->m_worldMap = worldMap;
    worldMap->retain();
    layer->setContentSize(parent->getContentSize());
    layer->setAnchorPoint(CCPoint(0.5f, 0.5f));
    layer->setPosition(CCPoint(parent->getContentSize().width / 2, parent->getContentSize().height / 2));
    parent->addChild(layer);
    layer->init();
    layer->autorelease();
    return layer;
}

bool WorldMapBackgroundLayer::init()
{
    const CCSize size = getContentSize();
    // The lower bound of 1 keeps the divisions below valid and leaves at least one block each way.
    // With 30 rows and 10 cells to a block there are 3 row blocks; a tile size of 0 is taken as 1.
    const int32_t cells = std::max(1, GameData::sharedGameData()->getWorldMapTileSize());
    const int32_t rowBlocks = std::max(1, m_worldMap->getRowCount() / cells);
    const int32_t columnBlocks = std::max(1, m_worldMap->getColumnCount() / cells);
    // Height of a block as a fraction of the layer's height; its width is 1.2 layer widths. In the
    // fallback a layer of 960 x 640 gives 1.2 x 960 / 640 = 1.8, so a block is 1152 high and 1152
    // wide.
    float hb = imageHeightRatio("bg_5.png", 1.2f, this);
    // Without the picture the blocks are as high as wide.
    if (hb <= 0) hb = size.height > 0 ? 1.2f * size.width / size.height : 1.2f;
    m_viewport = std::make_unique<WorldMapViewport>(size, CCSize(1.2f * size.width, hb * size.height), cells,
                                                    rowBlocks, columnBlocks);
    m_viewport->setOrigin(m_worldMap->getViewRow(), m_worldMap->getViewColumn());
    const float nc = static_cast<float>(columnBlocks);
    const float nr = static_cast<float>(rowBlocks);
    // The rectangle is given by its centre and size in fractions of the layer. Three column blocks
    // make a width of 3.6 with the centre at 1.8, which puts the left edge at 0.
    m_container = WorldMapBackgroundContainer::create(
        m_worldMap, CCRect(nc * 1.2f / 2, nr * hb / 2, nc * 1.2f, nr * hb), getTouchPriority(), this);
    m_container->retain();
    m_container->addAllTrails();
    m_scrollView = MIScrollView::create(CCRect(0.5f, 0.5f, 1, 1), getTouchPriority(), this, nullptr, 1);
    m_scrollView->retain();
    m_scrollView->setDirection(kCCScrollViewDirectionBoth);
    m_scrollView->setContainer(m_container);
    m_scrollView->setBounceable(false);
    m_scrollView->setDelegate(this);
    // The offsets are counted from the window's origin, so the viewport must have it before this
    // point. The delegate is already set, so a callback from this call does the first drawing
    // pass.
    m_scrollView->setContentOffset(CCPoint(m_viewport->offsetXForColumn(m_worldMap->getFocusColumn()),
                                           m_viewport->offsetYForRow(m_worldMap->getFocusRow())),
                                   false);
    schedule(schedule_selector(WorldMapBackgroundLayer::tickMarches), 1.0f);
    return true;
}

// The viewport turns offsets into cells with its own copy of the origin. Call this after changing
// the view row or column and before converting any offset, or cells and sprites disagree.
void WorldMapBackgroundLayer::syncViewportOrigin()
{
    m_viewport->setOrigin(m_worldMap->getViewRow(), m_worldMap->getViewColumn());
}

// Leaves the cells and march sprites undrawn: callers follow it with a scroll pass or a new
// content offset, which binds them again.
void WorldMapBackgroundLayer::redraw()
{
    m_worldMap->clearDisplayMarks();
    m_container->clearAll();
    // Under a popup the map keeps no trails: a site emptied meanwhile would draw them there.
    if (!m_suspended) m_container->addAllTrails();
}

// One full drawing pass, also called directly after data changes. It may first move the window,
// which changes both the origin and the offset, so the visible range is computed after that.
void WorldMapBackgroundLayer::scrollViewDidScroll(CCScrollView*)
{
    if (m_suspended) return;
    m_container->clearSelection();
    CCPoint offset = m_scrollView->getContentOffset();
    const int32_t centreRow = m_viewport->centreRow(offset);
    const int32_t centreColumn = m_viewport->centreColumn(offset);
    if (auto* screen = dynamic_cast<WorldMapMainLayer*>(getParent()))
        screen->showCenterCoordinate(centreColumn, centreRow);
    if (m_viewport->isNearEdge(offset)) {
        // The aligned origin can equal the present one even near an edge, for instance at the
        // border of the world; then the window stays and no query is sent.
        const int32_t row = m_worldMap->getAlignedOriginRow(centreRow);
        const int32_t column = m_worldMap->getAlignedOriginColumn(centreColumn);
        if (row != m_worldMap->getViewRow() || column != m_worldMap->getViewColumn()) {
            // Must be computed while the viewport still has the old origin, since it is the
            // difference between the old and the new one.
            const CCPoint shift = m_viewport->shiftForOrigin(row, column);
            m_worldMap->setViewRow(row);
            m_worldMap->setViewColumn(column);
            syncViewportOrigin();
            sendMapQuery(centreRow, centreColumn);
            redraw();
            // Setting the offset would call this method again in the middle of the pass, so the
            // delegate is taken off meanwhile. The shift makes up for the moved origin and keeps
            // the same cells under the view.
            m_scrollView->setDelegate(nullptr);
            offset = CCPoint(offset.x + shift.x, offset.y + shift.y);
            m_scrollView->setContentOffset(offset, false);
            m_scrollView->setDelegate(this);
            // Read back, so that the range below follows the offset the scroll view really holds.
            offset = m_scrollView->getContentOffset();
        }
    }
    const WorldMapViewport::Range range = m_viewport->visibleRange(offset);
    const int32_t originRow = m_worldMap->getViewRow();
    const int32_t originColumn = m_worldMap->getViewColumn();
    // Goes over the whole window, so cells that left the view are marked hidden as well. Both ends
    // of the range count: with rows 10 to 16 in view, row 16 is visible and row 17 is not.
    for (int32_t i = 0; i < m_worldMap->getRowCount(); ++i) {
        for (int32_t j = 0; j < m_worldMap->getColumnCount(); ++j) {
            WorldMapItem* item = m_worldMap->getItem(originRow + i, originColumn + j);
            if (item == nullptr) continue;
            const int32_t row = originRow + i;
            const int32_t column = originColumn + j;
            item->setVisible(row >= range.firstRow && row <= range.lastRow && column >= range.firstColumn &&
                             column <= range.lastColumn);
        }
    }
    // Needs the visibility marks set just above, as it binds and frees sprites by the cells in
    // view.
    m_container->syncItemSprites();
    refreshMarchesInView();
}

// Sprites and trails are rebuilt on a change of phase, not on each scrolled frame. Each march
// remembers the phase its sprite and its trail were drawn for, with -1 for none. A march going
// from phase 2 to 3 in view is replaced once; later calls find 3 equal to 3 and leave it alone.
void WorldMapBackgroundLayer::refreshMarchesInView()
{
    if (m_suspended) return;
    const WorldMapViewport::Range range = m_viewport->visibleRange(m_scrollView->getContentOffset());
    for (PendingOrderTroopMarch* march : WorldMapArraySnapshot<PendingOrderTroopMarch>(m_worldMap->getMarches(), &m_marchWalk)) {
        const int32_t phase = march->getPhase();
        const CCPoint position = march->getCurrentPosition();
        // Positions carry the column in x and the row in y, and the fraction is cut off: a march
        // at y 12.9 still counts as in row 12.
        const auto row = static_cast<int32_t>(position.y);
        const auto column = static_cast<int32_t>(position.x);
        const bool outside = row < range.firstRow || row > range.lastRow || column < range.firstColumn ||
                             column > range.lastColumn;
        if (phase == 5 || outside) {
            // The mark makes the removal happen once. When the march comes back into view its
            // phase differs from -1, so a sprite is added again.
            if (march->getShownPhase() != -1) {
                march->setShownPhase(-1);
                m_container->removeTroopMarch(march);
            }
        } else if (phase != march->getShownPhase()) {
            march->setShownPhase(phase);
            m_container->removeTroopMarch(march);
            m_container->addTroopMarch(march);
        }
        // The trail ignores whether the march is in view, because its route can cross the view
        // while the troops are elsewhere. It goes at phase 5.
        if (phase == 5) {
            if (march->getRoutePhase() != -1) {
                march->setRoutePhase(-1);
                m_container->removeTroopTrail(march);
            }
        } else if (phase != march->getRoutePhase()) {
            march->setRoutePhase(phase);
            m_container->removeTroopTrail(march);
            m_container->addTroopTrail(march);
        }
    }
}

// Advances the marches by their own clocks between replies, and books a harvest locally without
// waiting for the server.
void WorldMapBackgroundLayer::tickMarches(float)
{
    bool waiting = false;
    bool emptied = false;
    for (PendingOrderTroopMarch* march : WorldMapArraySnapshot<PendingOrderTroopMarch>(m_worldMap->getMarches(), &m_marchWalk)) {
        const int32_t phase = march->getPhase();
        // Checked before the test for an unchanged phase, so a march that stays in phase 2 asks
        // for an update on every tick.
        if (phase == 2) waiting = true;
        if (phase == march->getLastPhase()) continue;
        // Remembering the phase makes the harvest below count once per march, not once a second.
        march->setLastPhase(phase);
        if (phase != 4 || march->getMarchKind() != kHarvestKind) continue;
        WorldMapItem* item = m_worldMap->getItem(march->getTargetY(), march->getTargetX());
        if (item == nullptr || item->getType() != kResourceItem) continue;
        auto* site = static_cast<WorldMapItemResource*>(item);
        // A site of 500 harvested with a load of 200 keeps 300; a further load of 300 brings it to
        // 0, and the cell is replaced by a plain item.
        site->setAmount(site->getAmount() - march->getLoad());
        if (site->getAmount() > 0) continue;
        WorldMapItem* vacant = WorldMapItem::create(item->getRow(), item->getColumn());
        // From here on item may be gone, as its cell now holds another object; that is why the row
        // and column were copied into the new item first.
        m_worldMap->setItem(vacant->getRow(), vacant->getColumn(), vacant);
        vacant->release();
        emptied = true;
    }
    // Uses the same m_marchWalk buffer as the loop above, so it must run after the loop, not
    // inside it.
    refreshMarchesInView();
    if (waiting) requestMapUpdate(false);
    if (emptied) {
        redraw();
        scrollViewDidScroll(m_scrollView);
    }
}

// Force skips the interval, but not the wait for a reply or for the player's data. Unforced, a
// call 400 ms after the last query just sets the pending flag, and updateBySecond sends the query
// once 1000 ms have passed.
void WorldMapBackgroundLayer::requestMapUpdate(bool force)
{
    Player* player = Player::sharedPlayer();
    if (m_queryInFlight || !player->isLoaded()) return;
    if (!force) {
        if (m_queryPending) return;
        if (currentTimeMillis() - m_lastQueryTime < kQueryIntervalMillis) {
            m_queryPending = true;
            return;
        }
    }
    queryMapAtViewCenter();
}

// The centre is taken when the query is sent, so a delayed one asks for where the view is by then.
void WorldMapBackgroundLayer::queryMapAtViewCenter()
{
    const CCPoint offset = m_scrollView->getContentOffset();
    sendMapQuery(m_viewport->centreRow(offset), m_viewport->centreColumn(offset));
}

void WorldMapBackgroundLayer::sendMapQuery(int32_t row, int32_t column)
{
    MI* mi = MI::sharedMI();
    // Sent behind another request it would be lost: it waits for the tick after that reply.
    if (requestOutstanding()) {
        m_queryPending = true;
        return;
    }
    mi->sendProtocol(new ProtocolMapQuery(m_worldMap, row, column), true);
    // Stays set until endQueryOf sees a reply or handleSocketEvent reports a lost connection or a
    // timeout. Sending also settles any pending request.
    m_queryInFlight = true;
    m_queryPending = false;
    m_lastQueryTime = currentTimeMillis();
}

void WorldMapBackgroundLayer::updateBySecond()
{
    MINode::updateBySecond();
    m_container->updateBySecond();
    if (m_queryPending && !m_queryInFlight && currentTimeMillis() - m_lastQueryTime >= kQueryIntervalMillis)
        queryMapAtViewCenter();
}

void WorldMapBackgroundLayer::moveTo(int32_t row, int32_t column)
{
    // The origin has to be settled first, because the offset for a cell is measured from it.
    const int32_t originRow = m_worldMap->getAlignedOriginRow(row);
    const int32_t originColumn = m_worldMap->getAlignedOriginColumn(column);
    if (originRow != m_worldMap->getViewRow() || originColumn != m_worldMap->getViewColumn()) {
        m_worldMap->setViewRow(originRow);
        m_worldMap->setViewColumn(originColumn);
        syncViewportOrigin();
        // Sprites bound under the old origin would stand in the wrong place.
        redraw();
    }
    m_scrollView->setContentOffset(CCPoint(m_viewport->offsetXForColumn(column), m_viewport->offsetYForRow(row)),
                                   false);
    requestMapUpdate(true);
}

void WorldMapBackgroundLayer::suspend()
{
    // While this is set, scroll passes return at once and redraw adds no trails, so data arriving
    // under a popup changes the window without drawing it.
    m_suspended = true;
    m_worldMap->clearDisplayMarks();
    m_container->clearAll();
}

void WorldMapBackgroundLayer::resume()
{
    // Cleared before the scroll pass, which would otherwise return without drawing.
    m_suspended = false;
    m_container->addAllTrails();
    scrollViewDidScroll(m_scrollView);
}

bool WorldMapBackgroundLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    if (MINode::handleMessageResult(buttonTag, messageTag, userData)) return true;
    auto* coord = dynamic_cast<WorldMapCoord*>(userData);
    // A null or foreign userData makes the cast give null, and the message is left to others.
    if (buttonTag != 1001 || messageTag != kShowArmyTag || coord == nullptr) return false;
    moveTo(coord->getRow(), coord->getColumn());
    return true;
}

void WorldMapBackgroundLayer::addMarchOf(MIProtocol* protocol)
{
    PendingOrder* order = nullptr;
    if (auto* march = dynamic_cast<ProtocolMarchRequest*>(protocol)) order = march->getMarch();
    if (auto* scout = dynamic_cast<ProtocolMapScout*>(protocol)) {
        // A scout without a target cell (the wonder's) has no place on the map.
        if (scout->getTarget() != nullptr) order = scout->getMarch();
    }
    if (dynamic_cast<PendingOrderTroopMarch*>(order) == nullptr) return;
    // The window gets its own copy, so later changes to it do not touch the protocol's order. The
    // array retains the copy, and the release leaves it as the holder.
    PendingOrder* copy = PendingOrder::clone(order);
    m_worldMap->getMarches()->addObject(copy);
    copy->release();
}

void WorldMapBackgroundLayer::endQueryOf(MIProtocol* reply)
{
    if (dynamic_cast<ProtocolMapQuery*>(reply) != nullptr || dynamic_cast<ProtocolMapTeleport*>(reply) != nullptr)
        m_queryInFlight = false;
}

bool WorldMapBackgroundLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (MINode::handleNetworkResult(protocol)) return true;
    const int32_t code = protocol->getCode();
    const bool success = protocol->getResult() == 0;
    // Comes before the result is looked at, so a failed reply ends the wait too.
    endQueryOf(protocol);
    if (auto* query = dynamic_cast<ProtocolMapQuery*>(protocol)) {
        // A reply for another WorldMap object is consumed without drawing, since its cells are not
        // the ones shown here.
        if (success && query->getWorldMap() == m_worldMap) {
            redraw();
            scrollViewDidScroll(m_scrollView);
        }
        return true;
    }
    if (auto* teleport = dynamic_cast<ProtocolMapTeleport*>(protocol)) {
        if (success && teleport->getWorldMap() == m_worldMap) {
            redraw();
            scrollViewDidScroll(m_scrollView);
            // The window kept its origin: a random place is found only by going there.
            Player* player = Player::sharedPlayer();
            if (teleport->getRow() == -1 && teleport->getColumn() == -1)
                moveTo(player->getCityY(), player->getCityX());
        }
        // Unlike a map query's reply, this one is passed on for others to handle.
        return false;
    }
    if (success && (std::find(std::begin(kMarchReplies), std::end(kMarchReplies), code) != std::end(kMarchReplies) ||
                    code == ProtocolMapScout::kCode)) {
        addMarchOf(protocol);
        return false;
    }
    if (auto* owner = dynamic_cast<ProtocolMapPlayerQuery*>(protocol)) {
        WorldMapItem* item = owner->getItem();
        // A failed reply is consumed before the item is touched. Items of other types than camp
        // and city open nothing.
        if (!success) return true;
        if (item->getType() == kCampItem) ScreenSeams::showPopup(ScreenNames::kMapItemCampPopupLayer, 0, item);
        if (item->getType() == kCityItem) ScreenSeams::showPopup(ScreenNames::kMapItemCityPopupLayer, 0, item);
        return true;
    }
    if (auto* speedUp = dynamic_cast<ProtocolPendingOrderSpeedUp*>(protocol)) {
        PendingOrder* order = speedUp->getOrder();
        if (!success || order == nullptr) return false;
        PendingOrderTroopMarch* march = m_worldMap->getMarch(order->getOrderId(), currentPlayerId());
        // Updated in place, so the march keeps its spot in the list; a changed phase is picked up
        // by the next refresh.
        if (march != nullptr && order->getType() == kMarchOrderType) march->copyFrom(order);
        return false;
    }
    return false;
}

bool WorldMapBackgroundLayer::handleNotify(MIProtocol* push)
{
    if (MINode::handleNotify(push)) return true;
    if (auto* complete = dynamic_cast<ProtocolNotifyOrderComplete*>(push)) {
        PendingOrder* order = complete->getOrder();
        PendingOrderTroopMarch* march =
            order != nullptr && order->getType() == kMarchOrderType ? m_worldMap->getMarch(order->getOrderId(), currentPlayerId())
                                                                : nullptr;
        if (march != nullptr) {
            const int32_t kind = march->getMarchKind();
            if (kind == kCampKind || kind == kRallyJoinKind) {
                requestMapUpdate(true);
            } else {
                // The scroll pass below then drops the sprites of the march that left the list.
                m_worldMap->getMarches()->removeObject(march);
            }
        }
        scrollViewDidScroll(m_scrollView);
        return false;
    }
    if (auto* change = dynamic_cast<ProtocolNotifyOrderChange*>(push)) {
        PendingOrder* order = change->getOrder();
        if (order == nullptr || order->getType() != kMarchOrderType) return false;
        PendingOrderTroopMarch* march = m_worldMap->getMarch(order->getOrderId(), currentPlayerId());
        // A march the window already has is updated, and an unknown one is added as a copy, so one
        // order does not appear twice.
        if (march != nullptr) {
            march->copyFrom(order);
        } else {
            PendingOrder* copy = PendingOrder::clone(order);
            m_worldMap->getMarches()->addObject(copy);
            copy->release();
        }
        return false;
    }
    return false;
}

bool WorldMapBackgroundLayer::handleSocketEvent(int type, CCObject* object)
{
    const bool taken = MINode::handleSocketEvent(type, object);
    // A lost connection ends the wait; so does a request that timed out under its overlay, whose
    // reply will never come: the map could not ask again otherwise.
    if (type == MISocketEvent::kDisconnected || type == MISocketEvent::kConnectionLost ||
        type == MISocketEvent::kRequestTimedOut)
        m_queryInFlight = false;
    return taken;
}
