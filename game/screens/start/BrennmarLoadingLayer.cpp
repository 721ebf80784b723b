#include "screens/start/BrennmarLoadingLayer.h"

#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "scene/actions/CCDelayTime.h"
#include "scene/actions/CCRepeatForever.h"
#include "scene/actions/CCRotateBy.h"
#include "scene/actions/CCSequence.h"

BrennmarLoadingLayer::~BrennmarLoadingLayer()
{
    // A loading scene dropped unshown (replaced before it ran) never gets its cleanup, and the
    // turning sign's action would keep the sign and the action manager alive for good.
    if (m_waitingSign != nullptr) m_waitingSign->stopAllActions();
}

bool BrennmarLoadingLayer::onLoadingStarted(int /*total*/)
{
    const float picture = imageWidthRatio("strong_vs_weak.png", 0.45f, this);
    const float sign = imageWidthRatio("tag_waiting.png", 0.15f, this);
    const float tip = 1.5f * picture;
    const float gap = 0.05f * picture;
    MISprite::create("strong_vs_weak.png", CCRect(0.5f, 0.59f, picture, 0.45f), this, 1);
    const float signX = 0.5f - (sign + gap + tip) / 2 + sign / 2;
    m_waitingSign = MISprite::create("tag_waiting.png", CCRect(signX, 0.275f, sign, 0.15f), this, 1);
    m_waitingSign->runAction(CCRepeatForever::create(CCSequence::create(
        CCDelayTime::create(kSignStepSeconds), CCRotateBy::create(0, kSignStepDegrees), nullptr)));
    m_tip = MILabelTTF::create(getRandomTip(), 0.036f, CCRect(signX + sign / 2 + gap + tip / 2, 0.275f, tip, 0.18f),
                               this, 1, 1, 1);
    m_tip->setColor(ccColor3B{255, 255, 255});
    return true;
}
