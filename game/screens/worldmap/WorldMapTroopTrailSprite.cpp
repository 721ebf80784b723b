#include "screens/worldmap/WorldMapTroopTrailSprite.h"

#include <algorithm>

#include "core/CCDirector.h"
#include "framework/MIUtils.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "model/orders/PendingOrderTroopMarch.h"
#include "scene/actions/CCCallFuncN.h"
#include "scene/actions/CCDelayTime.h"
#include "scene/actions/CCHide.h"
#include "scene/actions/CCMoveTo.h"
#include "scene/actions/CCRepeatForever.h"
#include "scene/actions/CCSequence.h"
#include "scene/actions/CCShow.h"

namespace {

// More dots than a leg across the whole world holds, so only a coordinate far outside the world
// or a dot picture of almost no width reaches it; either would otherwise make millions of sprites.
constexpr int kMaxDots = 16384;

}  // namespace

WorldMapTroopTrailSprite::~WorldMapTroopTrailSprite()
{
    for (CCAction* lap : m_laps) lap->release();
}

WorldMapTroopTrailSprite* WorldMapTroopTrailSprite::create(PendingOrderTroopMarch* march, const CCRect& relativeRect,
                                                           int touchPriority, CCNode* container, int zOrder)
{
    auto* trail = new WorldMapTroopTrailSprite();
    trail->m_orderId = march->getOrderId();
    trail->m_ownerId = march->getOwner()->getPlayerId();
    coverRelativeRect(trail, relativeRect, container);
    trail->setTouchPriority(touchPriority);
    container->addChild(trail, zOrder);
    trail->setUpDots(trail->m_ownerId == Player::sharedPlayer()->getPlayerId());
    trail->autorelease();
    return trail;
}

void WorldMapTroopTrailSprite::setUpDots(bool own)
{
    const char* dot = own ? "trail_0.png" : "trail_1.png";
    const float width = getContentSize().width;
    const float screen = CCDirector::sharedDirector()->getWinSize().width;
    const float dw = frameWidthRatio(dot, 1.0f, this);
    // A leg of no length, or a picture wider than the half that shows, has no dots.
    if (dw <= 0 || dw > 0.5f || width <= 0) return;
    const int n = std::min(static_cast<int>(0.5f / dw), kMaxDots);
    // One dot has no spacing: it runs alone and starts again as soon as it arrives.
    const float spacing = n > 1 ? dw + (0.5f - dw * static_cast<float>(n)) / static_cast<float>(n - 1) : 0;
    m_runTime = (0.5f - dw) * width / screen * 60;
    m_spacingTime = n > 1 ? spacing * width * 60 / screen : m_runTime;
    m_dotCount = n;
    for (int i = 0; i < n; ++i) {
        MISprite* sprite = MISprite::createWithSpriteFrameName(
            dot, CCRect(0.5f + dw / 2 + static_cast<float>(i) * spacing, 0.5f, dw, 1.0f), this, 1);
        const float end = width - dw * width / 2;
        const float first = n > 1 ? static_cast<float>(n - 1 - i) * m_spacingTime : m_runTime;
        sprite->runAction(CCSequence::create(
            CCMoveTo::create(first, CCPoint(end, sprite->getPositionY())),
            CCCallFuncN::create(this, callfuncN_selector(WorldMapTroopTrailSprite::restartDot)), nullptr));
        // Back to the start hidden, a spacing's wait, then the run to the end, again and again.
        const float dotWidth = sprite->getContentSize().width * sprite->getScaleX();
        CCAction* lap = CCRepeatForever::create(CCSequence::create(
            CCHide::create(), CCMoveTo::create(0, CCPoint(width / 2 + dotWidth / 2, sprite->getPositionY())),
            CCDelayTime::create(m_spacingTime), CCShow::create(),
            CCMoveTo::create(m_runTime, CCPoint(width - dotWidth / 2, sprite->getPositionY())), nullptr));
        lap->retain();
        m_dots.push_back(sprite);
        m_laps.push_back(lap);
    }
}

void WorldMapTroopTrailSprite::restartDot(CCNode* dot)
{
    for (size_t i = 0; i < m_dots.size(); ++i) {
        if (m_dots[i] != dot) continue;
        // The lap runs once: a second arrival call would start it twice.
        if (m_laps[i]->getTarget() == nullptr) dot->runAction(m_laps[i]);
        return;
    }
}
