/*
 * Draws a box and a stepping sign over the base overlay, and sorts time-outs into lost connections
 * and failed requests.
 */
#include "framework/net/BrennmarConnectingLayer.h"

#include "framework/MIUtils.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "scene/actions/CCDelayTime.h"
#include "scene/actions/CCRepeatForever.h"
#include "scene/actions/CCRotateBy.h"
#include "scene/actions/CCSequence.h"

bool BrennmarConnectingLayer::show(int timeoutSeconds)
{
    if (!MIConnectingLayer::show(timeoutSeconds)) return false;
    const float signWidth = imageWidthRatio("tag_waiting.png", 0.2f, this);
    MIScale9Sprite::create("bg_table_item_6.png", CCRect(0.5f, 0.5f, signWidth * 1.8f, 0.3f),
                           CCRect(17, 16, 73, 27), this, 1);
    m_waitingSign = MISprite::create("tag_waiting.png", CCRect(0.5f, 0.5f, signWidth, 0.2f), this, 1);
    // A rotation of no duration after each pause makes the sign jump; twelve pauses of 0.05
    // seconds make a turn in about 0.6.
    m_waitingSign->runAction(CCRepeatForever::create(CCSequence::create(
        CCDelayTime::create(kSignStepSeconds), CCRotateBy::create(0, kSignStepDegrees), nullptr)));
    return true;
}

void BrennmarConnectingLayer::setProtocol(MIProtocol* protocol)
{
    MIConnectingLayer::setProtocol(protocol);
    // In this class the flag changes only here, so showing the layer without this call counts as a
    // plain request.
    setConnectPhase(protocol == nullptr || protocol->getCode() == kLoginCode);
}
