#pragma once

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class CCArray;
class MILabelAtlas;
class MILabelTTF;
class PokerSprite;
class RewardSprite;

// The blackjack table: the dealer's and the player's cards of the current round, the win streak
// and what it is worth, and hit, cheat and stand. The server deals every card; the table slides
// in and turns what the round holds after each reply, with the screen blocked while cards move,
// and opens the result popup once the last card of a finished round has turned.
class MyCityCasinoPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kCasinoTable;
    // Answers it takes: a new round was dealt, no new round, confirm the cheat, back.
    static constexpr int kNewRoundTag = ScreenTag::kCasinoNewRoundPrompt;
    static constexpr int kNoNewRoundTag = ScreenTag::kCasinoNoNewRoundPrompt;
    static constexpr int kCheatTag = ScreenTag::kCasinoCheatPrompt;
    static constexpr int kBackTag = ScreenTag::kCasinoBackPrompt;
    static constexpr float kCardHeight = 0.216f;
    // Seconds a card takes to slide one point.
    static constexpr float kSecondsPerPoint = 0.001f;

    // Opened once a round is dealt (the current Blackjack holds it, with its reward).
    static MyCityCasinoPopupLayer* create();

    MyCityCasinoPopupLayer();
    ~MyCityCasinoPopupLayer() override;

    bool show(int argument) override;
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    void updateByData() override;
    // Deals the round once the table has appeared.
    void showLayerFeatureTip() override;
    const char* getHelpFileName() override { return "blackjack.hlp"; }

    // Clears the rows and deals the current round from the start.
    void resetTable();
    // Slides in every card of the round that has no sprite yet; with reveal (after a stand) the
    // dealer's hidden card turns first.
    void dealCards(bool reveal);

    void onHitButton(CCObject* sender);
    void onCheatButton(CCObject* sender);
    void onStandButton(CCObject* sender);
    void onPlusButton(CCObject* sender);

    CCArray* getDealerSprites() { return m_dealerSprites; }
    CCArray* getPlayerSprites() { return m_playerSprites; }
    // The card that ends the current deal; null while nothing moves.
    PokerSprite* getLastDealtCard() { return m_lastDealtCard; }
    MILabelAtlas* getDealerValueLabel() { return m_dealerValue; }
    MILabelAtlas* getPlayerValueLabel() { return m_playerValue; }
    MILabelAtlas* getWinCountLabel() { return m_winCount; }
    MILabelTTF* getCheatCountLabel() { return m_cheatCount; }

private:
    void dealOne(CCArray* row, CCArray* cards, float rowY, bool hidden, float& delay);
    void onCardArrived(CCNode* card);
    void onCardFlipped(CCNode* card);
    void onLastCardFlipped();
    // The row's value over its cards up to the index.
    void showHandValue(bool dealer, int index);
    void clearRow(CCArray* row);
    void refreshMainLayer();

    float m_firstCardX = 0;
    float m_dealerRowY = 0;
    float m_playerRowY = 0;
    float m_cardGap = 0;
    float m_cardWidth = 0;
    float m_cardHeight = kCardHeight;
    CCArray* m_dealerSprites;
    CCArray* m_playerSprites;
    PokerSprite* m_lastDealtCard = nullptr;
    Retained<MILabelAtlas> m_dealerValue;
    Retained<MILabelAtlas> m_playerValue;
    Retained<MILabelAtlas> m_winCount;
    Retained<RewardSprite> m_rewardIcon;
    Retained<MILabelTTF> m_rewardAmount;
    Retained<MILabelTTF> m_cheatCount;
};
