/*
 * Keeps a pulsing glow and a swaying pointer on a host node, made and cleared together, so that
 * m_glow alone tells whether the pair is shown.
 */
#include "screens/common/ArmyHint.h"

#include "framework/ui/MISprite.h"
#include "scene/actions/CCMoveBy.h"
#include "scene/actions/CCRepeatForever.h"
#include "scene/actions/CCScaleBy.h"
#include "scene/actions/CCSequence.h"

ArmyHint::ArmyHint() = default;

ArmyHint::~ArmyHint() = default;

void ArmyHint::show(CCNode* host, const CCRect& buttonRect, bool shown)
{
    if (!shown) {
        for (Retained<MISprite>* node : {&m_glow, &m_pointer}) {
            if (*node == nullptr) continue;
            (*node)->removeFromParentAndCleanup(true);
            *node = nullptr;
        }
        return;
    }
    // Repeated calls while shown change nothing, even with another buttonRect.
    if (m_glow != nullptr) return;
    m_glow = MISprite::create("bg_yellow_circle_glow.png", buttonRect, host, 1);
    // 1.25 times 0.8 is 1, so each three-second round ends at the starting size.
    m_glow->runAction(CCRepeatForever::create(
        CCSequence::create(CCScaleBy::create(1.5f, 1.25f), CCScaleBy::create(1.5f, 0.8f), nullptr)));
    m_pointer = MISprite::create("tag_pointer.png", buttonRect, host, 1);
    const CCSize box = m_pointer->boundingBox().size;
    // A 90 by 60 box gives (30, 20): the pointer starts 30 left of and 20 below its placed
    // position, sways as far again and returns.
    const CCPoint third(box.width / 3, box.height / 3);
    m_pointer->setPosition(CCPoint(m_pointer->getPositionX() - third.x, m_pointer->getPositionY() - third.y));
    m_pointer->setFlipX(true);
    m_pointer->runAction(CCRepeatForever::create(
        CCSequence::create(CCMoveBy::create(0.8f, CCPoint(-third.x, -third.y)), CCMoveBy::create(0.8f, third), nullptr)));
}
