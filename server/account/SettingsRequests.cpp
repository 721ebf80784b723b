// The settings screens' requests and the daily and special rewards: answered from the player's
// own settings, by the day of the server's clock.
#include <algorithm>
#include <utility>

#include "account/PasswordHash.h"
#include "items/ShopLedger.h"
#include "protocol/MessageIds.h"
#include "quests/QuestRewards.h"
#include "service/BundleXml.h"
#include "service/GameService.h"
#include "service/PayloadReader.h"
#include "service/RequestTable.h"
#include "wire/WireFields.h"

namespace {

constexpr int32_t kGoldProperty = 800000;
// The one gift code the local server knows, and the gold it gives.
constexpr const char* kSampleGiftCode = "BRENNMAR";
constexpr int64_t kGiftCodeGold = 100;
// Limits on what a client may make the server keep.
constexpr size_t kMaxGiftCodes = 100;
constexpr size_t kMaxTextBytes = 64;
constexpr size_t kMaxSwitches = 32;

// Notices that change the gold by delta: one property notice, or none.
WireFields goldNotices(int64_t delta, int32_t gold)
{
    WireFields notices;
    if (delta == 0) return notices.int32(0);
    return notices.int32(1).int32(0).int64(delta).int32(kGoldProperty).int32(gold);
}

// Gold travels as an int32 in a property update.
WireFields goldUpdate(int32_t gold)
{
    return WireFields().int32(kGoldProperty).int32(gold);
}

bool printable(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x20 && c != 0x7f; });
}

bool looksLikeEmail(const std::string& text)
{
    const size_t at = text.find('@');
    return at != std::string::npos && at > 0 && at + 1 < text.size() && text.back() != '.' &&
           text.find('@', at + 1) == std::string::npos;
}

int32_t specialOfferPrice(const GameService& service)
{
    TiXmlDocument document;
    const TiXmlElement* root = parseBundleXml(service.resources().content("buildings.xml"), document);
    int price = 0;
    if (root == nullptr || root->QueryIntAttribute("extra_casino_chip_gold_cost", &price) != TIXML_SUCCESS) return 0;
    return std::max(price, 0);
}

// Pays today's entry of the check-in list (the list starting over after its last day) and
// tells its notices.
WireBytes claimDailyReward(RequestContext& c)
{
    ServerPlayer& player = c.player();
    PlayerSettings& s = player.settings;
    if (s.dailyCheck(c.now) == 0) return errorPayload(MessageError::kAlreadyDone, {});
    const QuestCatalogue& catalogue = c.service.quests();
    const std::vector<QuestCatalogue::Reward>& days = catalogue.dailyRewards();
    std::vector<QuestCatalogue::Reward> today;
    if (!days.empty()) today.push_back(days[static_cast<size_t>(s.checkIns) % days.size()]);
    ++s.checkIns;
    s.lastCheckInDay = PlayerSettings::dayOf(c.now);
    WireFields w;
    QuestRewards::payWithNotices(w, player, today, catalogue.gear());
    return replyPayload(w);
}

// Takes the casino's special offer, which a chip claim made (once a day at most), for gold.
// Nothing is taken for an offer that is not open. The free claim after a watched advertisement
// is refused: no client of ours shows one, so the claim would be the offer for nothing.
WireBytes claimSpecialOnlineReward(RequestContext& c)
{
    const int32_t mode = c.in.int32();
    if (!c.in.ok()) return {};
    if (mode != 0) return errorPayload(MessageError::kUnknown, {});
    ServerPlayer& player = c.player();
    PlayerSettings& s = player.settings;
    ServerShopPlayer& shop = player.shop;
    if (shop.specialOffer <= 0) return errorPayload(MessageError::kAlreadyDone, {});
    const int32_t price = specialOfferPrice(c.service);
    if (player.gold < price) return errorPayload(MessageError::kNotEnough, goldUpdate(player.gold));
    player.gold -= price;
    const int64_t chips = std::exchange(shop.specialOffer, 0);
    player.items.add(ShopLedger::kChips, chips);
    s.lastSpecialDay = std::max(s.lastSpecialDay, PlayerSettings::dayOf(c.now));
    WireFields w;
    w.int32(price > 0 ? 2 : 1);
    if (price > 0) w.int32(0).int64(-price).int32(kGoldProperty).int32(player.gold);
    ShopLedger::itemNotice(w, player, ShopLedger::kChips, chips);
    return replyPayload(w.raw(goldUpdate(player.gold)));
}

WireBytes bindEmail(RequestContext& c)
{
    const std::string email = c.in.string();
    const std::string password = c.in.string();
    if (!c.in.ok()) return {};
    if (!looksLikeEmail(email) || email.size() > kMaxTextBytes || !printable(email))
        return errorPayload(MessageError::kMaxLevel, {});
    std::string hash = password.size() > kMaxTextBytes ? std::string() : PasswordHash::of(password);
    if (password.empty() || hash.empty()) return errorPayload(MessageError::kUnknown, {});
    if (!c.service.renamePlayer(*c.session.player, email)) return errorPayload(MessageError::kQueueFull, {});
    ServerPlayer& player = c.player();
    player.password = std::move(hash);
    // Only an account's first binding pays; binding again after an unbind pays nothing more.
    const bool first = player.settings.emailBinds == 0;
    ++player.settings.emailBinds;
    WireFields w;
    if (first) QuestRewards::pay(w, player, c.service.quests().bindEmailRewards(), c.service.quests().gear());
    // The notices follow only a list that is not empty.
    if (w.bytes().size() <= 8) return replyPayload(WireFields().int32(0));
    return replyPayload(w);
}

WireBytes unbindEmail(RequestContext& c)
{
    const std::string password = c.in.string();
    if (!c.in.ok()) return {};
    ServerPlayer& player = c.player();
    if (!PasswordHash::matches(password, player.password)) return errorPayload(MessageError::kPassword, {});
    if (!looksLikeEmail(player.username)) return errorPayload(MessageError::kQueueFull, {});
    const std::string username = "guest" + std::to_string(player.id);
    if (!c.service.renamePlayer(*c.session.player, username)) return errorPayload(MessageError::kQueueFull, {});
    return replyPayload(WireFields().string(username));
}

WireBytes redeemGiftCode(RequestContext& c)
{
    const std::string code = c.in.string();
    if (!c.in.ok()) return {};
    ServerPlayer& player = c.player();
    std::vector<std::string>& redeemed = player.settings.giftCodes;
    if (code != kSampleGiftCode) return errorPayload(MessageError::kMissing, {});
    if (std::find(redeemed.begin(), redeemed.end(), code) != redeemed.end())
        return errorPayload(MessageError::kAlreadyDone, {});
    if (redeemed.size() >= kMaxGiftCodes) return errorPayload(MessageError::kUnknown, {});
    redeemed.push_back(code);
    player.gold += static_cast<int32_t>(kGiftCodeGold);
    return replyPayload(WireFields().int32(0).raw(goldNotices(kGiftCodeGold, player.gold)));
}

WireBytes queryNotifySettings(RequestContext& c)
{
    return replyPayload(WireFields().string(c.player().settings.pushSwitches));
}

WireBytes configNotifySettings(RequestContext& c)
{
    const std::string switches = c.in.string();
    if (!c.in.ok()) return {};
    const bool valid = switches.size() <= kMaxSwitches &&
                       std::all_of(switches.begin(), switches.end(), [](char s) { return s == '0' || s == '1'; });
    if (!valid) return errorPayload(MessageError::kUnknown, {});
    c.player().settings.pushSwitches = switches;
    return replyPayload({});
}

WireBytes restorePurchase(RequestContext&)
{
    // Nothing is ever bought from the local server: no rewards, no notices, nothing charged.
    return replyPayload(WireFields().int32(0).int32(0).int32(0));
}

}  // namespace

void addSettingsRequests(RequestTable& table)
{
    using Access = RequestTable::Access;
    table.add(MessageId::kClaimDailyReward, claimDailyReward, Access::Player, true);
    table.add(MessageId::kClaimSpecialOnlineReward, claimSpecialOnlineReward, Access::Player, true);
    table.add(MessageId::kBindEmail, bindEmail, Access::Player, true);
    table.add(MessageId::kUnbindEmail, unbindEmail, Access::Player, true);
    table.add(MessageId::kGiftCode, redeemGiftCode, Access::Player, true);
    table.add(MessageId::kQueryNotifySettings, queryNotifySettings, Access::Player, false);
    table.add(MessageId::kConfigNotifySettings, configNotifySettings, Access::Player, true);
    table.add(MessageId::kRestorePurchase, restorePurchase, Access::Player, false);
}
