/*
 * Draws a playing card from separate back, front, suit and number sprites and animates turning it
 * over. The back and front last as long as the card, while updateView() throws away the suit and
 * number and makes them anew whenever the card is set. flip() works on the sprites already there:
 * the back turns away, the other three turn in, and onFlipDone() reports to the target that flip()
 * stored.
 */
#include "screens/casino/PokerSprite.h"

#include "core/CCString.h"
#include "framework/MI.h"
#include "framework/MIUtils.h"
#include "framework/ui/MISprite.h"
#include "model/casino/Poker.h"
#include "scene/actions/CCCallFunc.h"
#include "scene/actions/CCDelayTime.h"
#include "scene/actions/CCHide.h"
#include "scene/actions/CCOrbitCamera.h"
#include "scene/actions/CCSequence.h"
#include "scene/actions/CCShow.h"

namespace {

// The side coming into view: it waits for the other to turn away, then turns in.
CCFiniteTimeAction* turnIn()
{
    // The orbit runs from 270 to 360 degrees, so the sprite starts edge-on, as the back is after
    // its turn from 0 to 90, and ends facing the viewer.
    return CCSequence::create(CCDelayTime::create(PokerSprite::kTurnSeconds), CCShow::create(),
                              CCOrbitCamera::create(PokerSprite::kTurnSeconds, 1, 0, 270, 90, 0, 0), nullptr);
}

}  // namespace

PokerSprite::~PokerSprite() = default;

PokerSprite* PokerSprite::create(Poker* card, bool faceUp, const CCRect& relativeRect, CCNode* parent)
{
    auto* sprite = new PokerSprite();
    // The size has to be set before init(), whose sprites are laid out as fractions of it.
    coverRelativeRect(sprite, relativeRect, parent);
    sprite->init(card, faceUp);
    parent->addChild(sprite);
    sprite->autorelease();
    return sprite;
}

bool PokerSprite::isShowable(Poker* card)
{
    return card->getNumber() >= 1 && card->getNumber() <= 13 && card->getSuit() >= 0 && card->getSuit() <= 3;
}

bool PokerSprite::init(Poker* card, bool faceUp)
{
    if (!CCNode::init()) return false;
    m_faceUp = faceUp;
    const CCRect whole(0.5f, 0.5f, 1, 1);
    m_back = MISprite::createWithSpriteFrameName("poker_back.png", whole, this, 1);
    m_front = MISprite::createWithSpriteFrameName("poker_front.png", whole, this, 1);
    m_card = card;
    updateView();
    return true;
}

void PokerSprite::setPoker(Poker* card)
{
    m_card = card;
    updateView();
}

void PokerSprite::dropFace()
{
    // The first view of a card has no face yet.
    for (Retained<MISprite>* slot : {&m_suit, &m_number}) {
        if (*slot == nullptr) continue;
        (*slot)->removeFromParentAndCleanup(true);
        slot->reset();
    }
}

void PokerSprite::updateView()
{
    m_back->setVisible(!m_faceUp);
    m_front->setVisible(m_faceUp);
    dropFace();
    // For such a card m_suit and m_number stay null, which is why flip() makes the same test
    // before using them.
    if (!isShowable(m_card)) return;
    const char* suit = m_card->getSuitImageName();
    m_suit = MISprite::createWithSpriteFrameName(
        suit, CCRect(0.5f, 0.345f, frameWidthRatio(suit, 0.37f, this), 0.37f), this, 1);
    const char* number = m_card->getNumberImageName()->getCString();
    m_number = MISprite::createWithSpriteFrameName(
        number, CCRect(0.5f, 0.92f, frameWidthRatio(number, 0.4f, this), 0.4f), this, 1);
    // The number hangs from the top edge.
    m_number->setPositionY(m_number->getPositionY() - 0.2f * getContentSize().height);
    m_suit->setVisible(m_faceUp);
    m_number->setVisible(m_faceUp);
}

void PokerSprite::flip(CCObject* target, SEL_CallFuncN selector)
{
    m_flipTarget = target;
    m_flipSelector = selector;
    CCFiniteTimeAction* done = CCCallFunc::create(this, callfunc_selector(PokerSprite::onFlipDone));
    // A card outside the deck cannot turn, but whoever waits for the turn still hears of it.
    if (!isShowable(m_card)) {
        // Two turns of 0.25 seconds, the 0.5 a real flip takes.
        runAction(CCSequence::create(CCDelayTime::create(2 * kTurnSeconds), done, nullptr));
        return;
    }
    // Only the front's sequence carries the callback, so the target hears once, after 0.25 seconds
    // of waiting and 0.25 of turning.
    m_front->runAction(CCSequence::create(turnIn(), done, nullptr));
    m_suit->runAction(turnIn());
    m_number->runAction(turnIn());
    m_back->runAction(CCSequence::create(CCOrbitCamera::create(kTurnSeconds, 1, 0, 0, 90, 0, 0),
                                         CCHide::create(), CCDelayTime::create(kTurnSeconds), nullptr));
    // Set at once, not at the end of the turn. updateView() is not called here, since it would
    // remove the suit and number in mid-turn.
    m_faceUp = !m_faceUp;
    MI::sharedMI()->playEffect("card_flip.mp3", false);
}

void PokerSprite::onFlipDone()
{
    (m_flipTarget->*m_flipSelector)(this);
}
