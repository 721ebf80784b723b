#pragma once

#include <cstdint>

class BrennmarMainLayer;
class CCString;
class Item;
class MIProtocol;
class PendingOrder;

// What every main layer does with a server push that none of its popups and widgets took:
// banners, reward popups, the shutdown bar, refreshes. One function a push kind, so that a
// screen test can play a reaction with the values a push carries.
class BrennmarPushReactions
{
public:
    // Reacts to the push by its code; true when the push counts as handled. The push is of the
    // class its code names, as the push decoder makes it; what its bytes carry may be missing.
    static bool react(BrennmarMainLayer* layer, MIProtocol* push);

    // The charged gold when not 0, else one of the bought item.
    static void onCharge(BrennmarMainLayer* layer, int32_t gold, Item* item);
    // The shutdown bar; the push set the deadline as it was read.
    static void onShutdown(BrennmarMainLayer* layer);
    // A null order (a push that could not name it) only refreshes.
    static void onOrderComplete(BrennmarMainLayer* layer, PendingOrder* order);
    static void onOrderForHelp(BrennmarMainLayer* layer, PendingOrder* order);
    static void onOrderHelp(BrennmarMainLayer* layer, PendingOrder* order, CCString* helperName);
    // March types 2 and 12 attack, 4 scouts; other combinations show no banner.
    static void onAttack(BrennmarMainLayer* layer, bool cancelled, int32_t marchType, CCString* attackerName);
    static void onHeroExp(bool levelUp, int32_t oldLevel, int32_t oldSkillPoints);
};
