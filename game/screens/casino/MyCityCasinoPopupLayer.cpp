/*
 * Plays one blackjack round on screen. The buttons send requests; when a reply succeeds, dealCards
 * compares the cards of the shared Blackjack round with the sprites in each row and slides in the
 * difference. A face-up card then passes through onCardArrived and onCardFlipped, and the turn of
 * m_lastDealtCard lifts the screen block and opens the result popup if the round's status is not
 * 0. The labels are made in show, so resetTable, which writes to them, must come later;
 * showLayerFeatureTip calls it.
 */
#include "screens/casino/MyCityCasinoPopupLayer.h"

#include <algorithm>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/items/Shop.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelAtlas.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/RewardSprite.h"
#include "model/Player.h"
#include "model/casino/Blackjack.h"
#include "model/casino/Poker.h"
#include "model/rewards/Reward.h"
#include "protocol/ProtocolRead.h"
#include "protocol/casino/ProtocolBlackjackCheat.h"
#include "protocol/casino/ProtocolBlackjackHit.h"
#include "protocol/casino/ProtocolBlackjackStand.h"
#include "scene/actions/CCCallFuncN.h"
#include "scene/actions/CCDelayTime.h"
#include "scene/actions/CCMoveBy.h"
#include "scene/actions/CCSequence.h"
#include "screens/casino/CasinoStakes.h"
#include "screens/casino/MyCityCasinoResultPopupLayer.h"
#include "screens/casino/MyCityCasinoSelectMultiPopupLayer.h"
#include "screens/casino/PokerSprite.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/TextOf.h"
#include "screens/main/BrennmarMainLayer.h"
#include "screens/main/GameHooks.h"

namespace {

// Time kept free for a card's turn before the next card starts to slide. It does not drive the
// turn itself, which PokerSprite::flip runs, so the two have to be kept in step.
constexpr float kFlipSeconds = 0.5f;
const ccColor3B kWhite{255, 255, 255};

// The array is not autoreleased: the caller owns the reference from new and must release it, as
// the destructor does for both rows.
CCArray* newArray()
{
    auto* array = new CCArray();
    array->init();
    return array;
}

MILabelTTF* shadowedLabel(const char* text, float font, const CCRect& rect, CCNode* parent, int hAlignment)
{
    MILabelTTF* label = MILabelTTF::create(text, font, rect, parent, 1, hAlignment, 1);
    label->setColor(kWhite);
    label->enableShadow();
    return label;
}

void showBox(const char* key)
{
    MI::sharedMI()->showMessageBox(getString(key), 0, 0, nullptr, BrennmarMainLayer::kNoAnswerTag);
}

}  // namespace

// Only the empty layer is made here; the picture, labels and buttons follow in show.
MyCityCasinoPopupLayer* MyCityCasinoPopupLayer::create()
{
    auto* layer = new MyCityCasinoPopupLayer();
    layer->autorelease();
    return layer;
}

MyCityCasinoPopupLayer::MyCityCasinoPopupLayer() : m_dealerSprites(newArray()), m_playerSprites(newArray())
{
    setTag(kTag);
    for (const char* image : {"title_blackjack.png", "bg_popup_16.png", "text_wins.png", "text_reward.png"})
        addImageResource(image, false);
    addPlistResource("poker.plist", false);
    addEffectResource("card_flip.mp3", false);
}

MyCityCasinoPopupLayer::~MyCityCasinoPopupLayer()
{
    m_dealerSprites->release();
    m_playerSprites->release();
}

bool MyCityCasinoPopupLayer::show(int argument)
{
    // When the base class declines to show the popup, nothing is built and the label members stay
    // unset.
    if (!BrennmarPopupLayer::show(argument)) return false;
    // b is the popup's width as a share of the parent at a height of 0.8, and most horizontal
    // sizes below are fractions of it, so the layout scales as one. With b = 0.6 the left edge is
    // 0.2, a number label is 0.03 wide and the usual gap is 0.018.
    const float b = imageWidthRatio("bg_popup_16.png", 0.8f, this);
    const float left = 0.5f - b / 2;
    const float s = 0.05f * b;
    const float t = 0.03f * b;
    MISprite::create("bg_popup_16.png", CCRect(0.5f, 0.5f, b, 0.8f), this, 1);
    addTitleBackgroundImage("title_blackjack.png", 0, 0.8f);
    addCloseAndHelpButtons(b, 0.8f);

    // Header: the streak and what it is worth.
    Reward* reward = Blackjack::sharedBlackjack()->getReward();
    const float headerY = 0.804f;
    const float headerH = 0.064f;
    const float wins = imageWidthRatio("text_wins.png", headerH, this);
    const float x1 = left + 0.13f * b + wins / 2;
    MISprite::create("text_wins.png", CCRect(x1, headerY, wins, headerH), this, 1);
    // The create calls for the number labels name no image, so the character map has to be set
    // before the first of them.
    MILabelAtlas::setCharMap("char_map_blue.png", 42, 52, '0');
    const float x2 = x1 + wins / 2 + t + s / 2;
    m_winCount = MILabelAtlas::create("00", CCRect(x2, headerY, s, headerH), this, 1, 1, 1);
    const float rewardText = imageWidthRatio("text_reward.png", headerH, this);
    const float x3 = x2 + 1.5f * s + rewardText / 2;
    MISprite::create("text_reward.png", CCRect(x3, headerY, rewardText, headerH), this, 1);
    const float q = imageWidthRatio("frame_quality_0.png", 0.12f, this);
    const float x4 = x3 + rewardText / 2 + t + q / 2;
    m_rewardIcon = RewardSprite::create(reward, CCRect(x4, headerY, q, 0.12f), getTouchPriority(), this,
                                        nullptr, nullptr);
    // Rectangles are placed by their centre. The extra 0.5 is half of the label's width of 1.0, so
    // its left edge, where the text begins, lies one gap to the right of the reward icon.
    m_rewardAmount = shadowedLabel(textOf(reward->getAmountText()), 0.0384f,
                                   CCRect(x4 + q / 2 + t + 0.5f, headerY, 1.0f, headerH), this, 0);

    // The two rows.
    m_cardWidth = frameWidthRatio("poker_back.png", kCardHeight, this);
    m_cardGap = 0.01f * b;
    // With a card height of 0.216 the row centres come out at 0.74 - 0.108 = 0.632 for the dealer
    // and 0.632 - 0.032 - 0.216 = 0.384 for the player. The fixed label heights below sit 0.032
    // above and below these centres, so a change of kCardHeight means changing them too.
    m_dealerRowY = 0.74f - kCardHeight / 2;
    m_playerRowY = m_dealerRowY - 0.032f - kCardHeight;
    const float d = left + 0.11f * b + s / 2;
    shadowedLabel(getString("dealer"), 0.0384f, CCRect(d, 0.664f, 1.0f, headerH), this, 1);
    m_dealerValue = MILabelAtlas::create("00", CCRect(d, 0.6f, s, headerH), this, 1, 1, 1);
    shadowedLabel(getString("player"), 0.0384f, CCRect(d, 0.416f, 1.0f, headerH), this, 1);
    m_playerValue = MILabelAtlas::create("00", CCRect(d, 0.352f, s, headerH), this, 1, 1, 1);
    // Centre of the first card in either row. Its left edge lies at d + 1.5 * s, which leaves a
    // gap of one label width after the hand value.
    m_firstCardX = d + 1.5f * s + m_cardWidth / 2;

    // Bottom bar: cheating cards held, then the three actions.
    const float barY = 0.144f + 0.055f * b;
    const char* cheatImage = CasinoStakes::itemImage(CasinoStakes::kCheatingCardItem);
    const float a = imageWidthRatio(cheatImage, 0.1f, this);
    const float xa = left + 0.08f * b + a / 2;
    MISprite::create(cheatImage, CCRect(xa, barY, a, 0.1f), this, 1);
    const float xc = xa + a / 2 + 0.05f * b;
    const int32_t held = Player::sharedPlayer()->getItemCount(CasinoStakes::kCheatingCardItem);
    m_cheatCount =
        MILabelTTF::createWithNumber(held, 0.04f, CCRect(xc, barY, 0.1f * b, 0.1f), this, 3, 1, 1, 1);
    m_cheatCount->setColor(kWhite);
    const float p = imageWidthRatio("tag_plus.png", 0.08f, this);
    const float xp = xc + 0.05f * b + p / 2;
    addMenuWithItems(this, getTouchPriority(),
                     MIMenuItemImage::create("tag_plus.png", "tag_plus.png", CCRect(xp, barY, p, 0.08f), this, this,
                                             menu_selector(MyCityCasinoPopupLayer::onPlusButton)),
                     nullptr);
    const float k = imageWidthRatio("bg_button_7.png", 0.088f, this);
    const float xh = xp + p / 2 + t + k / 2;
    const struct
    {
        const char* key;
        SEL_MenuHandler action;
    } buttons[] = {{"blackjack_hit", menu_selector(MyCityCasinoPopupLayer::onHitButton)},
                   {"blackjack_cheat", menu_selector(MyCityCasinoPopupLayer::onCheatButton)},
                   {"blackjack_stand", menu_selector(MyCityCasinoPopupLayer::onStandButton)}};
    // The count must match the buttons array. Neighbouring centres are one button width plus 0.01
    // * b apart, starting at xh.
    for (int i = 0; i < 3; ++i) {
        ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString(buttons[i].key),
                               CCRect(xh + i * (k + 0.01f * b), barY, k, 0.088f), getTouchPriority(), this, this,
                               buttons[i].action)
            ->setTextColor(kWhite);
    }
    return true;
}

// Dealing waits for this call and not for show, so that the cards do not slide while the table is
// still appearing.
void MyCityCasinoPopupLayer::showLayerFeatureTip()
{
    resetTable();
    BrennmarPopupLayer::showLayerFeatureTip();
}

// Removing with cleanup also stops a sprite's running actions, so a card taken away in the middle
// of its slide cannot call onCardArrived afterwards. The array still holds the sprites during the
// loop and lets go of them in the last step.
void MyCityCasinoPopupLayer::clearRow(CCArray* row)
{
    for (unsigned int i = 0; i < row->count(); ++i)
        static_cast<CCNode*>(row->objectAtIndex(i))->removeFromParentAndCleanup(true);
    row->removeAllObjects();
}

void MyCityCasinoPopupLayer::resetTable()
{
    Blackjack* game = Blackjack::sharedBlackjack();
    m_dealerValue->setString("00");
    m_playerValue->setString("00");
    m_winCount->setString(safeFormat("%d", game->getCheatCount()).c_str());
    Reward* reward = game->getReward();
    m_rewardIcon->setReward(reward);
    m_rewardAmount->setString(textOf(reward->getAmountText()));
    // The rows must be empty before dealCards, which deals only the cards beyond a row's sprite
    // count. With both counts at 0 the whole round is dealt again.
    clearRow(m_dealerSprites);
    clearRow(m_playerSprites);
    dealCards(false);
}

void MyCityCasinoPopupLayer::dealCards(bool reveal)
{
    // Cleared first so that a call that finds nothing to deal leaves it null and shows no block
    // layer. The block is lifted when the last dealt card has turned, so without such a card it
    // would stay up.
    m_lastDealtCard = nullptr;
    float delay = 0;
    Blackjack* game = Blackjack::sharedBlackjack();
    CCArray* dealerCards = game->getDealerCards();
    CCArray* playerCards = game->getPlayerCards();
    if (reveal) {
        // The reply's list may be shorter than the row.
        const unsigned int known = std::min(m_dealerSprites->count(), dealerCards->count());
        // The cards of the reply are put into the sprites before the turn below starts, so the
        // face-down card turns up as what the round now holds.
        for (unsigned int i = 0; i < known; ++i) {
            static_cast<PokerSprite*>(m_dealerSprites->objectAtIndex(i))
                ->setPoker(static_cast<Poker*>(dealerCards->objectAtIndex(i)));
        }
        // The turning card counts as the last one for now. If the dealer draws no more, its turn
        // ends the deal; otherwise dealOne replaces it with each further card.
        m_lastDealtCard = static_cast<PokerSprite*>(m_dealerSprites->lastObject());
        onCardArrived(m_lastDealtCard);
        // The dealer's next card waits until the hidden one has had its time to turn.
        delay = kFlipSeconds;
    }
    // Each pass gives one card to each row that is still short, so two cards each arrive as
    // dealer, player, dealer, player. That order ends on a face-up card, which matters because the
    // face-down one never calls onCardFlipped and could not lift the block.
    while (m_dealerSprites->count() < dealerCards->count() ||
           m_playerSprites->count() < playerCards->count()) {
        if (m_dealerSprites->count() < dealerCards->count()) {
            // The dealer's second card stays face down until the player stands.
            const bool hidden = !reveal && m_dealerSprites->count() == 1;
            dealOne(m_dealerSprites, dealerCards, m_dealerRowY, hidden, delay);
        }
        if (m_playerSprites->count() < playerCards->count())
            dealOne(m_playerSprites, playerCards, m_playerRowY, false, delay);
    }
    if (m_lastDealtCard != nullptr) MIMainLayer::getCurrentMainLayer()->showBlockLayer();
}

// Both rows share the delay, which grows with each card, so the cards move one after another
// although all their actions are started at once.
void MyCityCasinoPopupLayer::dealOne(CCArray* row, CCArray* cards, float rowY, bool hidden, float& delay)
{
    // The row's sprite count is the index of the next card, so sprites and cards stay matched only
    // while sprites are added at the end and in order.
    const unsigned int index = row->count();
    auto* card = static_cast<Poker*>(cards->objectAtIndex(index));
    PokerSprite* sprite =
        PokerSprite::create(card, false, CCRect(-m_cardWidth / 2, rowY, m_cardWidth, m_cardHeight), this);
    // The sprite starts half a card width beyond the left edge, hence the added half width. The
    // share of the layer's width is turned into points for CCMoveBy: a way of 600 points takes 0.6
    // seconds, and a face-up card then moves the shared delay on by 0.6 + 0.5 = 1.1 seconds.
    const float distance =
        (m_firstCardX + static_cast<float>(index) * (m_cardWidth + m_cardGap) + m_cardWidth / 2) *
        getContentSize().width;
    const float duration = distance * kSecondsPerPoint;
    // The hidden card only slides in: it is never turned, and the next card does not wait for a turn.
    if (hidden) {
        sprite->runAction(CCSequence::create(CCDelayTime::create(delay),
                                             CCMoveBy::create(duration, CCPoint(distance, 0)), nullptr));
        delay += duration;
    } else {
        sprite->runAction(CCSequence::create(
            CCDelayTime::create(delay), CCMoveBy::create(duration, CCPoint(distance, 0)),
            CCCallFuncN::create(this, callfuncN_selector(MyCityCasinoPopupLayer::onCardArrived)), nullptr));
        delay += duration + kFlipSeconds;
    }
    row->addObject(sprite);
    m_lastDealtCard = sprite;
}

// Called at the end of a slide, and directly by dealCards for the dealer's card that a stand
// reveals. The sprite must already be in its row, because the row and the index are found by
// searching for it.
void MyCityCasinoPopupLayer::onCardArrived(CCNode* node)
{
    auto* card = static_cast<PokerSprite*>(node);
    const bool dealer = m_dealerSprites->containsObject(card);
    const int index = static_cast<int>((dealer ? m_dealerSprites : m_playerSprites)->indexOfObject(card));
    card->flip(this, callfuncN_selector(MyCityCasinoPopupLayer::onCardFlipped));
    // The round already holds cards that are still sliding, so the value is taken only up to this
    // card and grows as the cards arrive.
    showHandValue(dealer, index);
}

void MyCityCasinoPopupLayer::onCardFlipped(CCNode* card)
{
    // Decided when the turn ends: a reveal's card turns while the dealer's further cards are
    // still on their way.
    if (card == m_lastDealtCard) onLastCardFlipped();
}

void MyCityCasinoPopupLayer::onLastCardFlipped()
{
    // Cleared before the result popup opens, since a null pointer tells callers that no card is
    // moving.
    m_lastDealtCard = nullptr;
    MIMainLayer::getCurrentMainLayer()->removeBlockLayer();
    if (Blackjack::sharedBlackjack()->getStatus() != 0)
        showChildPopup(MyCityCasinoResultPopupLayer::create(), 0);
}

void MyCityCasinoPopupLayer::showHandValue(bool dealer, int index)
{
    Blackjack* game = Blackjack::sharedBlackjack();
    MILabelAtlas* label = dealer ? m_dealerValue : m_playerValue;
    CCArray* cards = dealer ? game->getDealerCards() : game->getPlayerCards();
    label->setString(safeFormat("%02d", Poker::getHandValue(cards, index)).c_str());
}

void MyCityCasinoPopupLayer::onHitButton(CCObject* /*sender*/)
{
    Blackjack* game = Blackjack::sharedBlackjack();
    auto* hit = new ProtocolBlackjackHit();
    // The hand's size names the card asked for, so a second press before the card has come
    // asks for the same card again and the hand never grows twice.
    hit->setCardIndex(static_cast<int32_t>(game->getPlayerCards()->count()));
    MI::sharedMI()->sendProtocol(hit, true);
}

void MyCityCasinoPopupLayer::onStandButton(CCObject* /*sender*/)
{
    MI::sharedMI()->sendProtocol(new ProtocolBlackjackStand(), true);
}

// Nothing is sent yet. The price is shown in a question whose answer comes back to
// handleMessageResult under kCheatTag; a price of -1, for a streak or table without one, shows the
// refusal instead.
void MyCityCasinoPopupLayer::onCheatButton(CCObject* /*sender*/)
{
    Blackjack* game = Blackjack::sharedBlackjack();
    const int32_t price = CasinoStakes::cheatPrice(game->getCheatCount(), game->getMultiplier());
    if (price < 0) {
        showBox("use_cheating_poker_forbidden");
        return;
    }
    MI::sharedMI()->showMessageBox(safeFormat(getString("use_cheating_poker_prompt"), price).c_str(), 1, 0,
                                   nullptr, kCheatTag);
}

void MyCityCasinoPopupLayer::onPlusButton(CCObject* /*sender*/)
{
    // The shop makes no popup for a group the served shop.xml lacks.
    showChildPopup(createPurchasePopup(Shop::sharedShop()->getShopGroup(5), 1), 0);
}

// Takes answers to message boxes and also direct calls from the result popup, which passes
// kOkButton as if the player had confirmed.
bool MyCityCasinoPopupLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    if (BrennmarPopupLayer::handleMessageResult(buttonTag, messageTag, userData)) return true;
    // The range test relies on the order of the ScreenTag values: the tags for no new round and
    // for the cheat must lie between these two bounds.
    if (messageTag < kNewRoundTag || messageTag > kBackTag) return false;
    // Any other button on one of the table's own questions counts as handled and changes nothing.
    if (buttonTag != BrennmarMainLayer::kOkButton) return true;
    switch (messageTag) {
        case kNewRoundTag:
            resetTable();
            break;
        case kCheatTag:
            MI::sharedMI()->sendProtocol(new ProtocolBlackjackCheat(), true);
            break;
        // Both no new round and back end here, with the choice of tables.
        default:
            showChildPopup(MyCityCasinoSelectMultiPopupLayer::create(), 1);
            break;
    }
    return true;
}

bool MyCityCasinoPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    const bool ok = protocol->getResult() == 0;
    const int32_t error = protocol->getErrorCode();
    switch (protocol->getCode()) {
        case ProtocolBlackjackHit::kCode:
            if (ok) {
                // The round has one card more than the player's row after a hit, so this slides in
                // just that card.
                dealCards(false);
            } else if (error == ErrorCode::kLimitReached) {
                showBox("blackjack_hit_bust");
            } else if (error == ErrorCode::kMismatch) {
                showBox("blackjack_hit_no_more");
            } else if (error == ProtocolRead::kAlreadyDone) {
                // The table may no longer match the round, so it is cleared and dealt afresh from
                // what the round holds.
                resetTable();
                refreshMainLayer();
            }
            return true;
        case ProtocolBlackjackStand::kCode:
            if (ok) {
                dealCards(true);
            } else if (error == ProtocolRead::kAlreadyDone) {
                // The table is dealt again only if the reply brought a game; the main layer is
                // refreshed either way.
                if (static_cast<ProtocolBlackjackStand*>(protocol)->hasGame()) resetTable();
                refreshMainLayer();
            }
            return true;
        case ProtocolBlackjackCheat::kCode:
            if (ok) {
                // A swap leaves the hand the same size, so dealCards would see no difference.
                // Taking the last sprite out of both the layer and the row makes a gap: with three
                // cards the row drops to two, the value is shown up to index 1, and the new card
                // is dealt at index 2.
                static_cast<CCNode*>(m_playerSprites->lastObject())->removeFromParentAndCleanup(true);
                m_playerSprites->removeObjectAtIndex(m_playerSprites->count() - 1);
                showHandValue(false, static_cast<int>(m_playerSprites->count()) - 1);
                dealCards(false);
                refreshMainLayer();
            } else if (error == ProtocolRead::kAlreadyDone) {
                if (static_cast<ProtocolBlackjackCheat*>(protocol)->hasGame()) resetTable();
                refreshMainLayer();
            } else if (error == ErrorCode::kMismatch) {
                showBox("use_cheating_poker_forbidden");
            } else if (error == ProtocolRead::kNotEnough) {
                refreshMainLayer();
                BrennmarMainLayer::showNotEnoughPrompt(CasinoStakes::kCheatingCardItem);
            }
            return true;
        default:
            return false;
    }
}

void MyCityCasinoPopupLayer::updateByData()
{
    BrennmarPopupLayer::updateByData();
    m_cheatCount->setNumber(Player::sharedPlayer()->getItemCount(CasinoStakes::kCheatingCardItem));
    m_cheatCount->enableShadow();
}

void MyCityCasinoPopupLayer::refreshMainLayer()
{
    MIMainLayer::getCurrentMainLayer()->updateByData();
}
