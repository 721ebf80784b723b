/*
 * Turns a list of rewards into changes of the player and into the fields that report them.
 * `payAll` does both in a single pass, applying each reward and then writing its entry with the
 * resulting holdings, and the two public functions differ only in which of its buffers they send.
 * Rewards of an unknown type or resource are passed over without an entry, so the counts match
 * what was written.
 */
#include "quests/QuestRewards.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int32_t kRewardGold = 800000;
constexpr int32_t kResourceReward = 1;
constexpr int32_t kItemReward = 2;
// Notices number their kinds differently from rewards: a resource is 1 as a reward but 0 as a
// notice, a gear craft 3 but 2, while a piece of gear is 4 in both.
constexpr int32_t kResourceNotice = 0;
constexpr int32_t kItemNotice = 1;
constexpr int32_t kGearCraftReward = 3;
constexpr int32_t kGearReward = 4;
constexpr int32_t kGearCraftNotice = 2;
constexpr int32_t kGearNotice = 4;

int32_t clampInt(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

namespace QuestRewards {

// The pointer leads into `player` itself, so writing through it changes the stock. Gold is not
// among these, as `payAll` keeps it within 32 bits.
int64_t* wideStock(ServerPlayer& player, int32_t property)
{
    switch (property) {
        case 800001:
            return &player.food;
        case 800002:
            return &player.silver;
        case 800003:
            return &player.ore;
        case 800004:
            return &player.militia;
        default:
            return nullptr;
    }
}

namespace {

// Both lists are preceded by their count, which is known only after the last reward, so they are
// gathered here first.
struct Paid
{
    WireFields listed;
    WireFields notices;
    int32_t count = 0;
};

Paid payAll(ServerPlayer& player, const std::vector<QuestCatalogue::Reward>& rewards, const GearRules& gear)
{
    Paid paid;
    WireFields& listed = paid.listed;
    WireFields& notices = paid.notices;
    for (const QuestCatalogue::Reward& reward : rewards) {
        if (reward.type == kResourceReward) {
            if (reward.id == kRewardGold) {
                // Added in 64 bits and then clamped: 2147483000 gold plus 1000 gives 2147483647
                // instead of wrapping.
                player.gold = clampInt(static_cast<int64_t>(player.gold) + reward.amount);
                notices.int32(kResourceNotice).int64(reward.amount).int32(kRewardGold).int32(player.gold);
            } else if (int64_t* stock = wideStock(player, reward.id)) {
                *stock = *stock > INT64_MAX - reward.amount ? INT64_MAX : *stock + reward.amount;
                // The new stock goes out in 64 bits here, whereas the gold notice above ends in
                // 32.
                notices.int32(kResourceNotice).int64(reward.amount).int32(reward.id).int64(*stock);
            } else {
                // Leaves before the count is raised, since nothing was written for this reward.
                continue;
            }
            listed.int32(kResourceReward).int32(reward.id).int64(reward.amount);
        } else if (reward.type == kItemReward) {
            player.items.add(reward.id, reward.amount);
            const int32_t amount = clampInt(reward.amount);
            // Counted after the item was added, so the notice tells the new total in the bag.
            notices.int32(kItemNotice).int32(amount).int32(reward.id).int32(clampInt(player.items.count(reward.id)));
            listed.int32(kItemReward).int32(reward.id).int32(amount);
        } else if (reward.type == kGearCraftReward) {
            int32_t& held = player.gear.crafts[reward.id];
            // `held` refers to the player's own entry, which is created at 0 for a first craft.
            held = clampInt(static_cast<int64_t>(held) + reward.amount);
            const int32_t amount = clampInt(reward.amount);
            notices.int32(kGearCraftNotice).int32(amount).int32(reward.id).int32(reward.id).int32(held);
            listed.int32(kGearCraftReward).int32(reward.id).int32(amount);
        } else if (reward.type == kGearReward) {
            ServerGearPlayer::Piece piece;
            // The counter is raised before use, so each piece takes a number after the last one
            // given.
            piece.id = ++player.gear.lastPieceId;
            piece.gear = reward.id;
            piece.quality = reward.quality;
            piece.rune = reward.rune;
            // One entry per socket, each 0.
            piece.gems.assign(static_cast<size_t>(gear.gemMax()), 0);
            player.gear.pieces.push_back(piece);
            notices.int32(kGearNotice);
            gear.writePiece(notices, piece);
            listed.int32(kGearReward).int32(reward.id).int32(reward.quality).int32(reward.rune);
        } else {
            continue;
        }
        ++paid.count;
    }
    return paid;
}

}  // namespace

void pay(WireFields& out, ServerPlayer& player, const std::vector<QuestCatalogue::Reward>& rewards,
         const GearRules& gear)
{
    const Paid paid = payAll(player, rewards, gear);
    // The same count stands before each list, because every paid reward adds one entry to both.
    out.int32(paid.count).raw(paid.listed).int32(paid.count).raw(paid.notices);
}

void payWithNotices(WireFields& out, ServerPlayer& player, const std::vector<QuestCatalogue::Reward>& rewards,
                    const GearRules& gear)
{
    const Paid paid = payAll(player, rewards, gear);
    out.int32(paid.count).raw(paid.notices);
}

}  // namespace QuestRewards
