/*
 * Draws the part of the world map in view: background blocks, cell sprites, march icons and the
 * trails of their routes. Cell sprites move between a free pool and a list in use, and
 * syncItemSprites matches them to the cells marked visible. Marches and trails are made on demand
 * and found again by order id and owner id together. Positions come from relativePointOf, which
 * depends on the map's current view origin and on the cell size that init works out, so init must
 * run before anything is placed.
 */
#include "screens/worldmap/WorldMapBackgroundContainer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/CCArray.h"
#include "core/CCDirector.h"
#include "core/CCLog.h"
#include "core/CCString.h"
#include "core/math/CCPointExtension.h"
#include "data/GameData.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "model/map/WorldMap.h"
#include "model/map/WorldMapItem.h"
#include "model/orders/PendingOrderTroopMarch.h"
#include "scene/actions/CCAnimate.h"
#include "scene/actions/CCCallFuncN.h"
#include "scene/actions/CCDelayTime.h"
#include "scene/actions/CCMoveTo.h"
#include "scene/actions/CCRemoveSelf.h"
#include "scene/actions/CCSequence.h"
#include "screens/worldmap/WorldMapArraySnapshot.h"
#include "screens/worldmap/WorldMapItemSprite.h"
#include "screens/worldmap/WorldMapTroopMarchSprite.h"
#include "screens/worldmap/WorldMapTroopTrailSprite.h"

namespace {

constexpr int32_t kHarvestMarch = 0;
constexpr int kBattleFrameCount = 8;
constexpr float kBattleFrameSeconds = 0.1f;
// Far more than a screen of cells: constants that make cells tiny must not make millions.
constexpr int kMaxPoolSize = 4096;

int64_t marchOwnerId(const PendingOrderTroopMarch* march)
{
    return march->getOwner()->getPlayerId();
}

bool isOwnMarch(const PendingOrderTroopMarch* march)
{
    return marchOwnerId(march) == Player::sharedPlayer()->getPlayerId();
}

// Kinds that play the battle flash in phase 2 whatever is at the target; addTroopMarch adds a
// further case for harvest marches.
bool endsWithBattle(int32_t kind)
{
    return kind == 2 || kind == 12;
}

// Kinds whose phase 3 sprite gets a timer for the rest of the stay. Other kinds get no action in
// that phase, so onTroopMoveEnd is not called for them.
bool waitsForStayEnd(int32_t kind)
{
    return kind == 0 || kind == 2 || kind == 12 || kind == 4;
}

// 1500 gives 1.5. Time that has already run out gives 0, so the action ends at once instead of
// getting a negative duration.
float secondsOf(int64_t millis)
{
    return millis > 0 ? static_cast<float>(millis) / 1000.0f : 0;
}

}  // namespace

WorldMapBackgroundContainer::~WorldMapBackgroundContainer()
{
    // The pooled sprites' running actions (a cell's glow, a march's move) hold their nodes and
    // the action manager: a map whose scene went without its cleanup would leave them alive.
    CCNode::cleanup();
    for (CCObject* object : {static_cast<CCObject*>(m_worldMap), static_cast<CCObject*>(m_trailSprites),
                             static_cast<CCObject*>(m_marchSprites), static_cast<CCObject*>(m_freeItemSprites),
                             static_cast<CCObject*>(m_itemSprites)}) {
        if (object != nullptr) object->release();
    }
}

// The map, the size and the touch priority must be in place before init, which reads all three to
// build the pool. The container is autoreleased and not added to the parent here, so the caller
// must add or retain it.
WorldMapBackgroundContainer* WorldMapBackgroundContainer::create(WorldMap* worldMap, const CCRect& relativeRect,
                                                                 int touchPriority, CCNode* parent)
{
    auto* container = new WorldMapBackgroundContainer();
    container->m_worldMap = worldMap;
    worldMap->retain();
    coverRelativeRect(container, relativeRect, parent);
    container->setTouchPriority(touchPriority);
    container->init();
    container->autorelease();
    return container;
}

bool WorldMapBackgroundContainer::init()
{
    // Made before the early returns, so that a map without rows or columns still has empty arrays
    // to walk.
    m_trailSprites = new CCArray();
    m_marchSprites = new CCArray();
    m_freeItemSprites = new CCArray();
    m_itemSprites = new CCArray();
    const int32_t rows = m_worldMap->getRowCount();
    const int32_t columns = m_worldMap->getColumnCount();
    if (rows <= 0 || columns <= 0) return true;
    // The number of cells a background block spans. 40 rows at 20 cells give 2 blocks; 25 rows at
    // 10 also give 2, each stretched to half the height. The lower limits of 1 prevent a division
    // by zero.
    const int32_t cells = std::max(1, GameData::sharedGameData()->getWorldMapTileSize());
    const int32_t rowBlocks = std::max(1, rows / cells);
    const int32_t columnBlocks = std::max(1, columns / cells);
    const float bh = 1.0f / static_cast<float>(rowBlocks);
    // The width follows the picture's proportions; an even split of the columns serves when the
    // picture yields no width.
    float bw = imageWidthRatio("bg_5.png", bh, this);
    if (bw <= 0) bw = 1.0f / static_cast<float>(columnBlocks);
    for (int32_t i = 0; i < rowBlocks; ++i) {
        for (int32_t j = 0; j < columnBlocks; ++j) {
            MISprite::create("bg_5.png",
                             CCRect(bw / 2 + static_cast<float>(j) * bw, bh / 2 + static_cast<float>(i) * bh, bw, bh),
                             this, 1);
        }
    }
    // The cells follow the row count, as the centring and the visible range do.
    m_itemHeight = 1.0f / static_cast<float>(rows);
    m_itemWidth = frameWidthRatio("map_item_city_0.png", m_itemHeight, this);
    if (m_itemWidth <= 0) m_itemWidth = 1.0f / static_cast<float>(columns);
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    const CCSize size = getContentSize();
    const float cellH = size.height * m_itemHeight;
    const float cellW = size.width * m_itemWidth;
    // Without a size the pool stays empty, and takeItemSprite makes the sprites when they are
    // needed.
    if (cellH <= 0 || cellW <= 0) return true;
    // In a 960 by 640 window with cells of 120 by 80, this is 10 rows by 20 columns, so 200
    // sprites are made in advance.
    const int m = static_cast<int>(window.height / cellH) + 2;
    const int n = 2 * static_cast<int>(window.width / cellW) + 4;
    const int count = std::min(m * n, kMaxPoolSize);
    for (int i = 0; i < count; ++i) m_freeItemSprites->addObject(newItemSprite());
    return true;
}

WorldMapItemSprite* WorldMapBackgroundContainer::newItemSprite()
{
    WorldMapItemSprite* sprite =
        WorldMapItemSprite::create(CCRect(0, 0, m_itemWidth, m_itemHeight), getTouchPriority(), this);
    // Hidden until syncItemSprites binds it to a cell.
    sprite->setVisible(false);
    return sprite;
}

// The centre of a cell as a fraction of the container, with x as the column and y as the row. Rows
// count downwards while the node's y grows upwards, hence the 1 minus. With 10 rows in view from
// row 20, row 20 gives y 0.95 and row 29 gives 0.05. Cells outside the view give values outside 0
// to 1, which marches heading off the screen rely on.
CCPoint WorldMapBackgroundContainer::relativePointOf(const CCPoint& cell) const
{
    const float w = m_itemWidth;
    const float h = m_itemHeight;
    return CCPoint(w / 2 + w * (cell.x - static_cast<float>(m_worldMap->getViewColumn())),
                   1 - h * (cell.y - static_cast<float>(m_worldMap->getViewRow())) - h / 2);
}

// Prefers a free sprite that already carries the owner's name and otherwise takes the first free
// one. The sprite stays in the free list, and the caller must move it to the list in use.
WorldMapItemSprite* WorldMapBackgroundContainer::takeItemSprite(const char* ownerName)
{
    const char* wanted = ownerName != nullptr ? ownerName : "";
    WorldMapItemSprite* chosen = nullptr;
    for (unsigned int i = 0; i < m_freeItemSprites->count(); ++i) {
        auto* sprite = static_cast<WorldMapItemSprite*>(m_freeItemSprites->objectAtIndex(i));
        if (chosen == nullptr) chosen = sprite;
        if (std::strcmp(sprite->getOwnerText(), wanted) == 0) {
            chosen = sprite;
            break;
        }
    }
    if (chosen == nullptr) {
        // Cells beyond the pool's reckoning (a window larger than the screen's estimate).
        chosen = newItemSprite();
        m_freeItemSprites->addObject(chosen);
    }
    return chosen;
}

// Releases sprites before binding new ones, so that those freed by a scroll serve the cells coming
// into view in the same call. The cells in view must have been marked visible beforehand. A cell
// that already has its sprite keeps it without a refresh.
void WorldMapBackgroundContainer::syncItemSprites()
{
    for (WorldMapItemSprite* sprite : WorldMapArraySnapshot<WorldMapItemSprite>(m_itemSprites, &m_itemWalk)) {
        WorldMapItem* item = m_worldMap->getItem(sprite->getRow(), sprite->getColumn());
        // A cell replaced since it was bound (its new item has no sprite) lets its old sprite go
        // too, so that no cell ever holds two.
        if (item != nullptr && item->isShown() && item->isVisible()) continue;
        sprite->setVisible(false);
        sprite->bind(-1, -1);
        m_itemSprites->removeObject(sprite);
        m_freeItemSprites->addObject(sprite);
        // Lets the pass below give the cell a new sprite if it is still visible, as with a
        // replaced item.
        if (item != nullptr) item->setShown(false);
    }
    const int32_t originRow = m_worldMap->getViewRow();
    const int32_t originColumn = m_worldMap->getViewColumn();
    for (int32_t i = 0; i < m_worldMap->getRowCount(); ++i) {
        for (int32_t j = 0; j < m_worldMap->getColumnCount(); ++j) {
            WorldMapItem* item = m_worldMap->getItem(originRow + i, originColumn + j);
            if (item == nullptr || !item->isVisible()) continue;
            if (!item->isShown()) {
                WorldMapItemSprite* sprite = takeItemSprite(item->getOwnerName());
                sprite->setVisible(true);
                sprite->bind(originRow + i, originColumn + j);
                sprite->refresh();
                m_freeItemSprites->removeObject(sprite);
                m_itemSprites->addObject(sprite);
                item->setShown(true);
            }
            // The mark counts for one pass. A cell not marked again before the next call loses its
            // sprite then.
            item->setVisible(false);
        }
    }
    for (WorldMapTroopMarchSprite* sprite : WorldMapArraySnapshot<WorldMapTroopMarchSprite>(m_marchSprites, &m_marchWalk)) {
        if (m_worldMap->getMarch(sprite->getOrderId(), sprite->getOwnerId()) != nullptr) continue;
        sprite->removeFromParentAndCleanup(true);
        m_marchSprites->removeObject(sprite);
    }
    for (WorldMapTroopTrailSprite* trail : WorldMapArraySnapshot<WorldMapTroopTrailSprite>(m_trailSprites, &m_trailWalk)) {
        PendingOrderTroopMarch* march = m_worldMap->getMarch(trail->getOrderId(), trail->getOwnerId());
        // A trail also goes when the march's time has run out, while the march's icon stays for as
        // long as the map knows the order.
        if (march != nullptr && march->getRemainingTime() > 0) continue;
        trail->removeFromParentAndCleanup(true);
        m_trailSprites->removeObject(trail);
    }
}

// The shown flags are reset along with the sprites, otherwise the next syncItemSprites would take
// the cells as already drawn. The arrays are emptied only after their loops, so the indexes stay
// valid during the walk.
void WorldMapBackgroundContainer::clearAll()
{
    for (unsigned int i = 0; i < m_itemSprites->count(); ++i) {
        auto* sprite = static_cast<WorldMapItemSprite*>(m_itemSprites->objectAtIndex(i));
        WorldMapItem* item = m_worldMap->getItem(sprite->getRow(), sprite->getColumn());
        if (item != nullptr) item->setShown(false);
        sprite->setVisible(false);
        sprite->bind(-1, -1);
        m_freeItemSprites->addObject(sprite);
    }
    m_itemSprites->removeAllObjects();
    for (CCArray* sprites : {m_marchSprites, m_trailSprites}) {
        for (unsigned int i = 0; i < sprites->count(); ++i)
            static_cast<CCNode*>(sprites->objectAtIndex(i))->removeFromParentAndCleanup(true);
        sprites->removeAllObjects();
    }
}

// The old trail must go before the selection changes, since the selection is what finds its march.
// The new selection must be set before addTroopTrail, which consults it for other players'
// marches. Selecting the same march again just rebuilds its trail.
void WorldMapBackgroundContainer::selectForeignMarch(PendingOrderTroopMarch* march)
{
    PendingOrderTroopMarch* previous = m_worldMap->getMarch(m_selectedOrderId, m_selectedOwnerId);
    if (previous != nullptr) removeTroopTrail(previous);
    setSelection(march->getOrderId(), marchOwnerId(march));
    addTroopTrail(march);
}

void WorldMapBackgroundContainer::clearSelection()
{
    if (m_selectedOrderId == -1 && m_selectedOwnerId == -1) return;
    PendingOrderTroopMarch* selected = m_worldMap->getMarch(m_selectedOrderId, m_selectedOwnerId);
    // If the march has left the map, its trail is left to syncItemSprites.
    if (selected != nullptr) removeTroopTrail(selected);
    setSelection(-1, -1);
}

// Places the icon for the march's phase: standing in 2 and 3, moving or waiting in 0, 1 and 4,
// none otherwise. An earlier icon of the same march is not looked for, so the caller must remove
// it first. Where there is an action, onTroopMoveEnd follows it.
void WorldMapBackgroundContainer::addTroopMarch(PendingOrderTroopMarch* march)
{
    const int32_t phase = march->getPhase();
    const CCPoint position = march->getCurrentPosition();
    const CCPoint place = relativePointOf(position);
    const float iconHeight = 0.6f * m_itemHeight;
    const int32_t row = static_cast<int32_t>(position.y);
    const int32_t column = static_cast<int32_t>(position.x);
    const int32_t kind = march->getMarchKind();
    float iconWidth = 0;
    CCFiniteTimeAction* action = nullptr;
    if (phase == 2 || phase == 3) {
        CCLog("[addTroopMarch do](%d, %d) %s duration = %lld load = %lld", row, column,
              phase == 2 ? "client_doing" : "server_doing", static_cast<long long>(march->getStayDuration()),
              static_cast<long long>(march->getLoad()));
        iconWidth = frameWidthRatio("construction_0.png", iconHeight, this);
        if (phase == 2 &&
            (endsWithBattle(kind) ||
             (kind == kHarvestMarch && m_worldMap->getMarchStayingAt(march->getTargetY(), march->getTargetX(), march) != nullptr)))
            playBattle(place, iconHeight);
        if (phase == 3 && waitsForStayEnd(kind)) action = CCDelayTime::create(secondsOf(march->getStayRemainingTime()));
    } else if (phase == 0 || phase == 1 || phase == 4) {
        // In phase 0 the destination stays the current position, so the move below goes nowhere
        // and merely times the rest of the rally.
        CCPoint destination = position;
        int64_t duration = march->getRallyRemainingTime();
        if (phase == 1) {
            destination = CCPoint(static_cast<float>(march->getTargetX()), static_cast<float>(march->getTargetY()));
            duration = march->getMoveRemainingTime();
        } else if (phase == 4) {
            Player* owner = march->getOwner();
            destination = CCPoint(static_cast<float>(owner->getCityX()), static_cast<float>(owner->getCityY()));
            duration = march->getReturnRemainingTime();
        }
        CCLog("[addTroopMarch move](%d, %d)", static_cast<int32_t>(destination.y), static_cast<int32_t>(destination.x));
        CCString* pattern = march->getTroopIconName();
        const std::string first = pattern != nullptr ? safeFormat(pattern->getCString(), 0) : std::string();
        // Frame 0 of the icon's pattern sets the width for the whole animation.
        iconWidth = frameWidthRatio(first.c_str(), iconHeight, this);
        const CCPoint to = relativePointOf(destination);
        const CCSize size = getContentSize();
        // The move wants points, not fractions: 0.25 of a container 960 wide is 240. The target is
        // fixed with the view origin of this moment, and a later change of origin does not
        // redirect a running move.
        action = CCMoveTo::create(secondsOf(duration), CCPoint(size.width * to.x, size.height * to.y));
    } else {
        // Finished, or a phase this client does not know: nothing to draw.
        return;
    }
    WorldMapTroopMarchSprite* sprite = WorldMapTroopMarchSprite::create(
        march, CCRect(place.x, place.y, iconWidth, iconHeight), getTouchPriority(), this, 2);
    if (action != nullptr) {
        sprite->runAction(CCSequence::create(
            action, CCCallFuncN::create(this, callfuncN_selector(WorldMapBackgroundContainer::onTroopMoveEnd)),
            nullptr));
    }
    m_marchSprites->addObject(sprite);
}

// The flash is 2.5 icon heights, and an icon is 0.6 of a cell, so it stands 1.5 cells high. It
// runs 8 frames in 0.8 seconds and then removes itself. Without an animation it is removed at
// once, so that no still frame remains on the map; the sound plays either way.
void WorldMapBackgroundContainer::playBattle(const CCPoint& place, float iconHeight)
{
    const float height = 2.5f * iconHeight;
    MISprite* flash = MISprite::createWithSpriteFrameName(
        "battle_0.png", CCRect(place.x, place.y, frameWidthRatio("battle_0.png", height, this), height), this, 0);
    addChild(flash, 3);
    CCAnimate* battle = createFrameAnimate("battle_%d.png", kBattleFrameCount, kBattleFrameSeconds);
    if (battle != nullptr) {
        flash->runAction(CCSequence::create(battle, CCRemoveSelf::create(true), nullptr));
    } else {
        flash->removeFromParentAndCleanup(true);
    }
    MI::sharedMI()->playEffect("combat.mp3", false);
}

// Runs after a march sprite's timed action. The march is looked up by its ids because it may have
// left the map in the meantime; the sprite then waits for syncItemSprites. Both recorded phases
// become -1, which is none of the phases drawn here.
void WorldMapBackgroundContainer::onTroopMoveEnd(CCNode* sprite)
{
    CCLog("troop move end");
    auto* marchSprite = static_cast<WorldMapTroopMarchSprite*>(sprite);
    PendingOrderTroopMarch* march = m_worldMap->getMarch(marchSprite->getOrderId(), marchSprite->getOwnerId());
    if (march == nullptr) return;
    march->setShownPhase(-1);
    // The sprite may be destroyed by this call, so the lines after it use only the march.
    removeTroopMarch(march);
    march->setRoutePhase(-1);
    removeTroopTrail(march);
}

// Both ids must match, and only the first match is removed. The marches flag chooses the cast, so
// it must be true for the march array and false for the trail array; nothing checks this.
void WorldMapBackgroundContainer::removeFirst(CCArray* sprites, int32_t orderId, int64_t ownerId, bool marches)
{
    for (unsigned int i = 0; i < sprites->count(); ++i) {
        CCObject* object = sprites->objectAtIndex(i);
        int32_t id = -1;
        int64_t owner = -1;
        if (marches) {
            auto* sprite = static_cast<WorldMapTroopMarchSprite*>(object);
            id = sprite->getOrderId();
            owner = sprite->getOwnerId();
        } else {
            auto* trail = static_cast<WorldMapTroopTrailSprite*>(object);
            id = trail->getOrderId();
            owner = trail->getOwnerId();
        }
        if (id != orderId || owner != ownerId) continue;
        if (marches) CCLog("removeTroopMarch");
        // Taken off its parent while the array still holds a reference, so the object outlives its
        // own cleanup.
        static_cast<CCNode*>(object)->removeFromParentAndCleanup(true);
        sprites->removeObjectAtIndex(i);
        return;
    }
}

void WorldMapBackgroundContainer::removeTroopMarch(PendingOrderTroopMarch* march)
{
    removeFirst(m_marchSprites, march->getOrderId(), marchOwnerId(march), true);
}

void WorldMapBackgroundContainer::removeTroopTrail(PendingOrderTroopMarch* march)
{
    removeFirst(m_trailSprites, march->getOrderId(), marchOwnerId(march), false);
}

// Finds the stretch of the leg within the window as fractions of its length. With columns 10 to 20
// and rows 0 to 10 in view, a leg from (5, 5) to (15, 5) gives 0.5 to 1, and one from (0, 5) to
// (30, 5) gives a third to two thirds. With no crossing the result is 0 to 1, both for a leg
// wholly inside and for one that misses the window.
void WorldMapBackgroundContainer::clipLeg(const CCPoint& start, const CCPoint& end, const CCRect& window, float& from,
                                          float& to)
{
    const float left = window.origin.x;
    const float right = window.origin.x + window.size.width;
    const float top = window.origin.y;
    const float bottom = window.origin.y + window.size.height;
    const CCPoint edges[4][2] = {{CCPoint(left, top), CCPoint(right, top)},
                                 {CCPoint(left, bottom), CCPoint(right, bottom)},
                                 {CCPoint(left, top), CCPoint(left, bottom)},
                                 {CCPoint(right, top), CCPoint(right, bottom)}};
    float crossings[2] = {0, 0};
    int found = 0;
    for (int e = 0; e < 4 && found < 2; ++e) {
        float s = 0;
        float t = 0;
        if (!ccpLineIntersect(start, end, edges[e][0], edges[e][1], &s, &t)) continue;
        // The intersection is that of endless lines; s runs along the leg and t along the edge, so
        // both must lie in 0 to 1 for the segments themselves to meet.
        if (s < 0 || s > 1 || t < 0 || t > 1) continue;
        // A corner lies on two edges: it is one crossing.
        if (found > 0 && s == crossings[found - 1]) continue;
        crossings[found++] = s;
    }
    from = 0;
    to = 1;
    if (found == 1) {
        // A single crossing is the way out when the leg starts inside, and otherwise the way in.
        const bool startInside = start.x > left && start.x < right && start.y > top && start.y < bottom;
        if (startInside) {
            to = crossings[0];
        } else {
            from = crossings[0];
        }
    } else if (found == 2) {
        from = std::min(crossings[0], crossings[1]);
        to = std::max(crossings[0], crossings[1]);
    }
}

void WorldMapBackgroundContainer::addTroopTrail(PendingOrderTroopMarch* march)
{
    const int32_t phase = march->getPhase();
    if (phase != 0 && phase != 1 && phase != 4 && phase != 5) return;
    if (!isOwnMarch(march) && march->getOrderId() != m_selectedOrderId && marchOwnerId(march) != m_selectedOwnerId)
        return;
    CCPoint start(static_cast<float>(march->getSourceX()), static_cast<float>(march->getSourceY()));
    CCPoint end(static_cast<float>(march->getTargetX()), static_cast<float>(march->getTargetY()));
    // On the way back the leg runs from the target to the owner's city, not to the source the
    // march left from.
    if (phase >= 4) {
        start = end;
        Player* owner = march->getOwner();
        end = CCPoint(static_cast<float>(owner->getCityX()), static_cast<float>(owner->getCityY()));
    }
    // The view as a rectangle in cells, columns as x and rows as y, to match the leg's points.
    const CCRect window(static_cast<float>(m_worldMap->getViewColumn()), static_cast<float>(m_worldMap->getViewRow()),
                        static_cast<float>(m_worldMap->getColumnCount()), static_cast<float>(m_worldMap->getRowCount()));
    float from = 0;
    float to = 1;
    clipLeg(start, end, window, from, to);
    const CCPoint a(start.x + (end.x - start.x) * from, start.y + (end.y - start.y) * from);
    const CCPoint b(start.x + (end.x - start.x) * to, start.y + (end.y - start.y) * to);
    const CCSize size = getContentSize();
    const float cellW = m_itemWidth * size.width;
    const float cellH = m_itemHeight * size.height;
    // Measured in points because cells need not be square: 3 columns and 4 rows at 80 by 45 are
    // 240 and 180, which makes 300.
    const float length = std::sqrt(std::pow(cellW * (b.x - a.x), 2.0f) + std::pow(cellH * (b.y - a.y), 2.0f));
    const CCPoint place = relativePointOf(a);
    // The rectangle is centred on the clipped start and twice as long as the stretch, so its
    // forward half reaches exactly to the clipped end.
    WorldMapTroopTrailSprite* trail = WorldMapTroopTrailSprite::create(
        march, CCRect(place.x, place.y, 2 * length / size.width, m_itemHeight / 4), getTouchPriority(), this, 1);
    // The cell's proportions are needed for the angle too, since a diagonal step on the grid is
    // not 45 degrees on screen unless cells are square.
    trail->setRotation(march->getDirectionAngle(cellW / cellH));
    m_trailSprites->addObject(trail);
}

void WorldMapBackgroundContainer::addAllTrails()
{
    CCArray* marches = m_worldMap->getMarches();
    for (unsigned int i = 0; i < marches->count(); ++i) {
        auto* march = static_cast<PendingOrderTroopMarch*>(marches->objectAtIndex(i));
        const int32_t phase = march->getPhase();
        if (phase < 0 || phase > 4) continue;
        march->setRoutePhase(phase);
        // Removing first keeps a march to one trail when this is called repeatedly. In phases 2
        // and 3 addTroopTrail returns without drawing, so a staying march ends up with none.
        removeTroopTrail(march);
        addTroopTrail(march);
    }
}
