#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// A player's dealings with the shop, the gem merchant, the casino and the workers' reset.
struct ServerShopPlayer
{
    struct GemOffer
    {
        int32_t id = 0;
        int32_t bought = 0;
        int32_t discount = 100;  // percent of the full price
        int32_t currency = 0;    // property id
        int64_t price = 0;
        int32_t item = 0;
        bool operator==(const GemOffer&) const = default;
    };

    struct Card
    {
        int32_t suit = 0;    // 0-3
        int32_t number = 0;  // 1 ace ... 13 king
        bool operator==(const Card&) const = default;
    };

    // A blackjack round, dealt from its own shuffled deck.
    struct Round
    {
        int64_t id = 0;
        int32_t table = 0;   // index of the stake multiplier
        int32_t wins = 0;    // the streak the round plays for
        int32_t status = 0;  // 0 in play, 1 won, 2 drawn, 3 lost
        std::vector<Card> dealer;
        std::vector<Card> hand;
        std::vector<Card> deck;  // what is left to deal, top last
        bool operator==(const Round&) const = default;
    };

    // What was bought on `day` (server clock / one day), by shop item.
    int64_t day = -1;
    std::map<int32_t, int32_t> bought;
    int32_t lairTimesBought = 0;
    int32_t gemRefreshes = 0;

    std::vector<GemOffer> gemOffers;
    int64_t gemOffersEnd = 0;  // server clock, ms
    int32_t gemRelation = 0;
    int32_t lastGemOffer = 0;

    int64_t chipStamp = 0;  // since when the casino produces chips; 0 before the first look
    // The chips of the special offer a claim made, open until taken; 0 while none is.
    int64_t specialOffer = 0;
    std::optional<Round> round;
    int64_t lastRound = 0;

    int64_t workerResetEnd = 0;  // until when a reset costs gold
    bool operator==(const ServerShopPlayer&) const = default;
};
