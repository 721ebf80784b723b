#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"
#include "scene/actions/CCCallFuncN.h"
#include "screens/common/Retained.h"

class CCSprite;
class MISprite;
class Poker;

// One card of the blackjack table: a back, a front with the suit and number on it, and a turn
// from one side to the other. A card the table cannot show (the dealer's hidden card, or a
// number or suit outside the deck) only ever shows its back.
class PokerSprite : public MINode
{
public:
    PokerSprite() = default;
    ~PokerSprite() override;

    // Covers the rectangle (fractions of the parent), is built and added to the parent. The card
    // is one of the round's. Autoreleased.
    static PokerSprite* create(Poker* card, bool faceUp, const CCRect& relativeRect, CCNode* parent);

    // Numbers 1-13 of suits 0-3.
    static bool isShowable(Poker* card);

    using CCNode::init;
    bool init(Poker* card, bool faceUp);
    virtual Poker* getPoker() { return m_card; }
    virtual void setPoker(Poker* card);
    void updateView();
    // Turns the card over, then calls the selector on the target (the table, which outlives its
    // cards) with this card. A card that cannot be shown stays as it is and only reports, after
    // the time a turn takes.
    void flip(CCObject* target, SEL_CallFuncN selector);

    bool isFaceUp() const { return m_faceUp; }
    MISprite* getBackSprite() { return m_back; }
    MISprite* getFrontSprite() { return m_front; }
    MISprite* getSuitSprite() { return m_suit; }
    MISprite* getNumberSprite() { return m_number; }

    static constexpr float kTurnSeconds = 0.25f;

private:
    void onFlipDone();
    void dropFace();

    Retained<Poker> m_card;
    Retained<MISprite> m_back;
    Retained<MISprite> m_front;
    Retained<MISprite> m_suit;
    Retained<MISprite> m_number;
    bool m_faceUp = false;
    // The table that owns the card outlives it; not retained.
    CCObject* m_flipTarget = nullptr;
    SEL_CallFuncN m_flipSelector = nullptr;
};
