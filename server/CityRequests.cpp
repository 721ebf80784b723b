/*
 * Builds the replies for a logged-in player's city requests and carries building orders from start
 * to completion. A level-up checks the rules, takes its cost from the player's stocks and queues
 * an order with an absolute end time. The building keeps its old level until completeOrders is
 * called at or after that time, which raises it and returns the push for the client; nextOrderEnd
 * tells the caller when that is due. Player state is changed in place, while the gem items and the
 * rules are only read.
 */
#include "CityRequests.h"

#include <string>

#include "BundleXml.h"
#include "PayloadReader.h"
#include "PlayerRecordWriter.h"
#include "wire/WireFields.h"

namespace {

// Property ids of the client's property updates.
constexpr int32_t kGold = 800000;
constexpr int32_t kFood = 800001;
constexpr int32_t kSilver = 800002;
constexpr int32_t kOre = 800003;
constexpr int32_t kMilitia = 800004;

constexpr int64_t kGemPrice = 20000;
constexpr int64_t kGemShopRefreshMillis = 6LL * 3600 * 1000;
constexpr int32_t kNoDiscount = 100;

// Each group is property id, stock, then the number of workers on it, in the fixed order food,
// silver, ore, militia.
WireBytes workers(const ServerPlayer& player)
{
    WireFields w;
    w.int64(0);  // a free worker reset now
    w.int32(kFood).int64(player.food).int32(player.farmers);
    w.int32(kSilver).int64(player.silver).int32(player.merchants);
    w.int32(kOre).int64(player.ore).int32(player.miners);
    w.int32(kMilitia).int64(player.militia).int32(player.officers);
    return replyPayload(w);
}

// The player's stock of a cost's resource; null for one the player does not keep.
int64_t* stockOf(ServerPlayer& player, const std::string& status)
{
    if (status == "food") return &player.food;
    if (status == "silver") return &player.silver;
    if (status == "ore") return &player.ore;
    if (status == "militia") return &player.militia;
    return nullptr;
}

// Anything unrecognised falls through to militia, so call it only with a status for which stockOf
// has returned a stock.
int32_t propertyOf(const std::string& status)
{
    if (status == "food") return kFood;
    if (status == "silver") return kSilver;
    if (status == "ore") return kOre;
    return kMilitia;
}

// The -1 for a building the player lacks is below any real level, so it fails a prerequisite of
// level 0 or more, and levelUp uses it to refuse the request.
int32_t levelOf(const ServerPlayer& player, int32_t building)
{
    for (const auto& [id, level] : player.buildings) {
        if (id == building) return level;
    }
    return -1;
}

WireBytes wonder()
{
    // Nobody holds it and nothing protects it.
    return replyPayload(WireFields().int32(0).int32(0).int32(0).int64(0).int64(-1));
}

}  // namespace

// Must list the same codes as the switch in answer: one accepted here but not handled there would
// get an empty payload. kOrderComplete is absent because it is pushed, not requested.
bool CityRequests::answers(int32_t code)
{
    switch (code) {
        case kStronghold:
        case kWonder:
        case kPrisoners:
        case kWorkers:
        case kReinforcements:
        case kEvents:
        case kHelpRequests:
        case kGemShop:
        case kLevelUp:
            return true;
        default:
            return false;
    }
}

WireBytes CityRequests::answer(int32_t code, PayloadReader& in, ServerPlayer& player, int64_t now) const
{
    switch (code) {
        case kStronghold:      // no troops stationed yet
        case kPrisoners:       // none held
        case kEvents:          // none running
        case kReinforcements:  // no groups of allied troops
            return replyPayload(WireFields().int32(0));
        case kWonder:
            return wonder();
        case kWorkers:
            return workers(player);
        case kHelpRequests: {
            const int32_t kind = in.int32();
            // An empty payload marks a request that ended too early; GameService::answer sees the
            // failed reader and sends an error instead.
            if (!in.ok()) return {};
            // Alliance help asked of a player without one: the client drops its alliance.
            if (kind == 0 && player.allianceId == -1) return errorPayload(kErrorNoAlliance, {});
            return replyPayload(WireFields().int32(0));
        }
        case kGemShop: {
            WireFields w;
            w.int32(kGold).int32(player.gold);
            w.int32(0).int32(0).int64(kGemShopRefreshMillis);  // relation, refreshes, next offers
            w.int32(static_cast<int32_t>(m_gemItems.size()));
            for (size_t i = 0; i < m_gemItems.size(); ++i) {
                // Offers are numbered from 1 in the order of the item list, so the first entry of
                // m_gemItems is offer 1.
                w.int32(static_cast<int32_t>(i + 1))
                    .int32(0)
                    .int32(kNoDiscount)
                    .int32(kSilver)
                    .int64(kGemPrice);
                w.int32(m_gemItems[i]);
            }
            return replyPayload(w);
        }
        case kLevelUp:
            return levelUp(in, player, now);
        default:
            return {};
    }
}

// All checks come before the first change, so a refused request leaves stocks, orders and the
// order counter as they were. The order of the checks decides which error the client sees when
// several apply.
WireBytes CityRequests::levelUp(PayloadReader& in, ServerPlayer& player, int64_t now) const
{
    const int32_t building = in.int32();
    if (!in.ok()) return {};
    const int32_t current = levelOf(player, building);
    if (current < 0) return errorPayload(kErrorUnknown, {});
    // One building at a time.
    if (!player.orders.empty()) return errorPayload(kErrorQueueFull, {});
    // Rules are looked up for the level to be reached: a building at 3 is checked against the
    // entry for 4, and having no such entry is answered as the maximum level.
    const BuildingRules::Level* next = m_rules.level(building, current + 1);
    if (next == nullptr) return errorPayload(kErrorMaxLevel, {});
    for (const BuildingRules::Prerequisite& prerequisite : next->prerequisites) {
        // Researches are never done here, so only building levels can be met.
        if (prerequisite.type != "build_level" || levelOf(player, prerequisite.param) < prerequisite.subParam)
            return errorPayload(kErrorUnknown, {});
    }
    // The player holds no items: the first one the level uses up is the one lacking.
    if (!next->items.empty())
        return errorPayload(kErrorNotEnough, WireFields().int32(1).int32(next->items[0]).int32(0));
    // A separate pass before anything is paid: if the second resource is short, the first has not
    // been deducted yet. The error carries the property id and the stock the player has.
    for (const auto& [status, amount] : next->resources) {
        const int64_t* stock = stockOf(player, status);
        if (stock == nullptr) return errorPayload(kErrorUnknown, {});
        if (*stock < amount)
            return errorPayload(kErrorNotEnough,
                                WireFields().int32(0).int32(propertyOf(status)).int64(*stock));
    }

    // Collected while paying but sent after the order, because the reply puts the order record
    // first and the resource changes behind it.
    WireFields notices;
    notices.int32(static_cast<int32_t>(next->resources.size()));
    for (const auto& [status, amount] : next->resources) {
        int64_t* stock = stockOf(player, status);
        *stock -= amount;
        // Carries both the change and the stock left: paying 120 out of 500 writes -120 and then
        // 380.
        notices.int32(0).int64(-amount).int32(propertyOf(status)).int64(*stock);
    }
    ServerPlayer::Order order;
    order.id = ++player.lastOrderId;
    order.building = building;
    order.level = current + 1;
    // An absolute time on the clock of `now`, so the duration is in milliseconds too.
    // completeOrders compares this value directly with its own `now`.
    order.end = now + next->duration;
    order.duration = next->duration;
    player.orders.push_back(order);
    WireFields w;
    PlayerRecordWriter::writeOrder(w, order, now);
    return replyPayload(w.raw(notices));
}

// An order ending exactly at `now` is complete. Calling again with the same time returns nothing,
// since finished orders have left the list.
std::vector<WireBytes> CityRequests::completeOrders(ServerPlayer& player, int64_t now)
{
    std::vector<WireBytes> pushes;
    std::vector<ServerPlayer::Order> running;
    for (const ServerPlayer::Order& order : player.orders) {
        if (order.end > now) {
            running.push_back(order);
            continue;
        }
        for (auto& [id, level] : player.buildings) {
            // Sets the level stored in the order rather than adding one, so the building ends at
            // the level that was paid for.
            if (id == order.building) level = order.level;
        }
        pushes.push_back(pushPayload(
            kOrderComplete, WireFields().int32(0).int32(order.id).int32(order.building).int32(order.level)));
    }
    // Replaced only after the loop, which is still walking the old list until then.
    player.orders = std::move(running);
    return pushes;
}

// For orders ending at 500 and 300 it returns 300. The -1 start value stands for "none yet", so
// the first order always replaces it.
int64_t CityRequests::nextOrderEnd(const ServerPlayer& player)
{
    int64_t next = -1;
    for (const ServerPlayer::Order& order : player.orders) {
        if (next == -1 || order.end < next) next = order.end;
    }
    return next;
}

std::vector<int32_t> CityRequests::gemItemsOf(const WireBytes& itemsFile)
{
    std::vector<int32_t> items;
    // Owns the parsed tree that root and the elements point into, so it has to live until the loop
    // is done.
    TiXmlDocument document;
    const TiXmlElement* root = parseBundleXml(itemsFile, document);
    if (root == nullptr) return items;
    for (const TiXmlElement* e = root->FirstChildElement("item"); e != nullptr;
         e = e->NextSiblingElement("item")) {
        // An item without a whole-number id is left out, and the rest are still collected.
        int id = 0;
        const char* category = e->Attribute("category");
        if (category != nullptr && std::string(category) == "gem" &&
            e->QueryIntAttribute("id", &id) == TIXML_SUCCESS)
            items.push_back(id);
    }
    return items;
}
