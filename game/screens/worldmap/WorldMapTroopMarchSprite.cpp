/*
 * Shows one troop march on the map as a walking troop, a turning gear or nothing, depending on its
 * phase and kind, and lets the player tap it. Looks are settled once, at creation. The sprite
 * keeps only the order's and the owner's ids and finds the march in the container's window each
 * second and on each tap, so it copes with a march that has ended.
 */
#include "screens/worldmap/WorldMapTroopMarchSprite.h"

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/ToastSprite.h"
#include "model/Player.h"
#include "model/map/WorldMap.h"
#include "model/orders/PendingOrderTroopMarch.h"
#include "scene/actions/CCAnimate.h"
#include "scene/actions/CCRepeatForever.h"
#include "scene/actions/CCRotateBy.h"
#include "screens/common/TextOf.h"
#include "screens/worldmap/WorldMapBackgroundContainer.h"

namespace {

// These two are march kinds, compared with getMarchKind() in phases 2 and 3 only.
constexpr int32_t kHarvestingKind = 0;
constexpr int32_t kLairWait = 1;
constexpr int kTroopFrameCount = 4;
constexpr float kTroopFrameSeconds = 0.2f;

// Kinds not listed draw no troop in phases 2 and 3, yet still get their button. Kinds 0 and 1 are
// dealt with before this is asked.
bool drawsTroopWhileStaying(int32_t kind)
{
    switch (kind) {
        case 2:
        case 12:
        case 4:
        case 5:
        case 6:
        case 7:
            return true;
        default:
            return false;
    }
}

int64_t ownerIdOfMarch(const PendingOrderTroopMarch* march)
{
    return march->getOwner()->getPlayerId();
}

}  // namespace

WorldMapTroopMarchSprite::~WorldMapTroopMarchSprite()
{
    if (m_button != nullptr) m_button->release();
}

WorldMapTroopMarchSprite* WorldMapTroopMarchSprite::create(PendingOrderTroopMarch* march, const CCRect& relativeRect,
                                                           int touchPriority, CCNode* container, int zOrder)
{
    auto* sprite = new WorldMapTroopMarchSprite();
    // Both ids are needed to find the march again, since the window looks it up by the pair; the
    // march itself is not kept.
    sprite->m_orderId = march->getOrderId();
    sprite->m_ownerId = ownerIdOfMarch(march);
    coverRelativeRect(sprite, relativeRect, container);
    sprite->setTouchPriority(touchPriority);
    container->addChild(sprite, zOrder);
    // Comes after the size, touch priority and parent are set, because the children are laid out
    // against this node and the menu takes its priority.
    sprite->setUpForMarch(march);
    sprite->autorelease();
    return sprite;
}

void WorldMapTroopMarchSprite::setUpForMarch(PendingOrderTroopMarch* march)
{
    const int32_t phase = march->getPhase();
    const int32_t kind = march->getMarchKind();
    if (phase == 2 || phase == 3) {
        if (kind == kHarvestingKind) {
            MISprite* gear = MISprite::createWithSpriteFrameName("tag_gear_0.png", CCRect(0.5f, 0.5f, 0.5f, 0.5f), this, 1);
            // One full turn every 2 seconds, endlessly. The return then skips the button, so a
            // harvesting army cannot be tapped and m_button stays null.
            gear->runAction(CCRepeatForever::create(CCRotateBy::create(2.0f, 360.0f)));
            return;
        }
        if (kind == kLairWait) {
            setVisible(false);
        } else if (drawsTroopWhileStaying(kind)) {
            addTroopAnimation(march, march->getSourceX() < march->getTargetX());
        }
    } else if (phase == 0 || phase == 1) {
        // The picture is flipped when the army heads for a larger x: from 3 to 8 it is flipped,
        // from 8 to 3 it is not.
        addTroopAnimation(march, march->getSourceX() < march->getTargetX());
    } else if (phase == 4 || phase == 5) {
        // On the way back the army walks from the target to its owner's city, so those two are
        // compared. With a target at 8 and the city at 3 there is no flip.
        addTroopAnimation(march, march->getTargetX() < march->getOwner()->getCityX());
    }
    m_button = MIMenuItemImage::create("bg_empty.png", "bg_empty.png", CCRect(0.5f, 0.5f, 1, 1), this, this,
                                       menu_selector(WorldMapTroopMarchSprite::onTouched));
    m_button->retain();
    // An army still gathering cannot be tapped.
    m_button->setVisible(phase != 0);
    addMenuWithItems(this, getTouchPriority(), m_button, nullptr);
}

void WorldMapTroopMarchSprite::addTroopAnimation(PendingOrderTroopMarch* march, bool flipped)
{
    m_flipped = flipped;
    if (!isVisible()) return;
    CCString* pattern = march->getTroopIconName();
    if (pattern == nullptr) return;
    // The pattern comes from the data: a malformed one formats to nothing and draws nothing.
    const std::string first = safeFormat(pattern->getCString(), 0);
    if (first.empty()) return;
    MISprite* troop = MISprite::createWithSpriteFrameName(first.c_str(), CCRect(0.5f, 0.5f, 1, 1), this, 1);
    troop->setFlipX(flipped);
    // Four frames of 0.2 seconds make a step cycle of 0.8 seconds. If no animation can be made,
    // the first frame stays as a still picture.
    CCAnimate* walk = createFrameAnimate(pattern->getCString(), kTroopFrameCount, kTroopFrameSeconds);
    if (walk != nullptr) troop->runAction(CCRepeatForever::create(walk));
}

WorldMapBackgroundContainer* WorldMapTroopMarchSprite::getContainer()
{
    // Made by the map container, which keeps it until it removes it.
    return static_cast<WorldMapBackgroundContainer*>(getParent());
}

PendingOrderTroopMarch* WorldMapTroopMarchSprite::findMarch()
{
    return getContainer()->getWorldMap()->getMarch(m_orderId, m_ownerId);
}

// Follows the phase, so the button appears once the army has left phase 0 and goes when the window
// no longer has the march. The picture is not redrawn.
void WorldMapTroopMarchSprite::updateBySecond()
{
    MINode::updateBySecond();
    if (m_button == nullptr) return;
    PendingOrderTroopMarch* march = findMarch();
    m_button->setVisible(march != nullptr && march->getPhase() != 0);
}

void WorldMapTroopMarchSprite::onTouched(CCObject*)
{
    PendingOrderTroopMarch* march = findMarch();
    if (march == nullptr) return;
    // The owner's name is shown for every march, the player's own included; only another player's
    // march goes on to be selected in the container.
    ToastSprite::showToast(safeFormat(getString("this_is_sb_army"), textOf(march->getOwner()->getName())).c_str());
    if (m_ownerId == Player::sharedPlayer()->getPlayerId()) return;
    getContainer()->selectForeignMarch(march);
}
