/*
 * Turns a player's shop state into one binary record and back, and keeps the records in the
 * shop_states table. save encodes the state and replaces the player's row; load walks all the
 * rows, decodes each one and hands the result to the loaded player with that id. The fields carry
 * no names or tags, so encode and decode must go through them in the same order and with the same
 * widths. A change of layout needs a new format number and a branch in decode for the older
 * records.
 */
#include "items/ShopStore.h"

#include "service/StoreRow.h"
#include "service/StoreStatement.h"

#include <map>

#include "service/PayloadReader.h"
#include "wire/WireFields.h"

namespace {

// Format 2 added the open special offer.
constexpr int32_t kFormat = 2;
// Far more than any state holds; a record claiming more is not read.
constexpr int32_t kMostEntries = 4096;

// The count goes first, which lets several piles follow one another in a record: two cards make
// five int32 values, 2 and then suit and number twice.
void writeCards(WireFields& out, const std::vector<ServerShopPlayer::Card>& cards)
{
    out.int32(static_cast<int32_t>(cards.size()));
    for (const ServerShopPlayer::Card& card : cards) out.int32(card.suit).int32(card.number);
}

bool readCards(PayloadReader& in, std::vector<ServerShopPlayer::Card>& cards)
{
    const int32_t count = in.int32();
    // The count is checked before the loop, since a damaged record could claim billions of cards.
    if (!in.ok() || count < 0 || count > kMostEntries) return false;
    for (int32_t i = 0; i < count && in.ok(); ++i) {
        ServerShopPlayer::Card card;
        card.suit = in.int32();
        card.number = in.int32();
        cards.push_back(card);
    }
    return in.ok();
}

WireBytes encode(const ServerShopPlayer& s)
{
    WireFields out;
    // The format leads the record, because decode has to know it before it reads anything else.
    out.int32(kFormat).int64(s.day).int32(static_cast<int32_t>(s.bought.size()));
    for (const auto& [item, count] : s.bought) out.int32(item).int32(count);
    out.int32(s.lairTimesBought).int32(s.gemRefreshes);
    out.int32(static_cast<int32_t>(s.gemOffers.size()));
    for (const ServerShopPlayer::GemOffer& o : s.gemOffers)
        out.int32(o.id).int32(o.bought).int32(o.discount).int32(o.currency).int64(o.price).int32(o.item);
    out.int64(s.gemOffersEnd).int32(s.gemRelation).int32(s.lastGemOffer);
    // 1 says that a round follows, 0 that the record goes straight on with lastRound.
    out.int64(s.chipStamp).int32(s.round.has_value() ? 1 : 0);
    if (s.round) {
        const ServerShopPlayer::Round& r = *s.round;
        out.int64(r.id).int32(r.table).int32(r.wins).int32(r.status);
        writeCards(out, r.dealer);
        writeCards(out, r.hand);
        writeCards(out, r.deck);
    }
    out.int64(s.lastRound).int64(s.workerResetEnd);
    // Stays behind all the fields of format 1, so that both formats read alike up to here.
    out.int64(s.specialOffer);
    return out.bytes();
}

bool decode(const WireBytes& bytes, ServerShopPlayer& s)
{
    PayloadReader in(bytes);
    const int32_t format = in.int32();
    // Records of format 1 are still read; they are written as format 2 at the player's next save.
    if (format != 1 && format != kFormat) return false;
    s.day = in.int64();
    const int32_t bought = in.int32();
    if (!in.ok() || bought < 0 || bought > kMostEntries) return false;
    for (int32_t i = 0; i < bought && in.ok(); ++i) {
        const int32_t item = in.int32();
        s.bought[item] = in.int32();
    }
    s.lairTimesBought = in.int32();
    s.gemRefreshes = in.int32();
    const int32_t offers = in.int32();
    if (!in.ok() || offers < 0 || offers > kMostEntries) return false;
    for (int32_t i = 0; i < offers && in.ok(); ++i) {
        ServerShopPlayer::GemOffer o;
        o.id = in.int32();
        o.bought = in.int32();
        o.discount = in.int32();
        o.currency = in.int32();
        o.price = in.int64();
        o.item = in.int32();
        s.gemOffers.push_back(o);
    }
    s.gemOffersEnd = in.int64();
    s.gemRelation = in.int32();
    s.lastGemOffer = in.int32();
    s.chipStamp = in.int64();
    if (in.int32() == 1) {
        ServerShopPlayer::Round r;
        r.id = in.int64();
        r.table = in.int32();
        r.wins = in.int32();
        r.status = in.int32();
        if (!readCards(in, r.dealer) || !readCards(in, r.hand) || !readCards(in, r.deck)) return false;
        s.round = std::move(r);
    }
    s.lastRound = in.int64();
    s.workerResetEnd = in.int64();
    // A format 1 record ends before this field, which then keeps the value of a fresh state.
    if (format >= 2) s.specialOffer = in.int64();
    return in.ok() && s.specialOffer >= 0;
}

}  // namespace

const char* const ShopStore::kSchema =
    "CREATE TABLE IF NOT EXISTS shop_states (player INTEGER PRIMARY KEY, state BLOB NOT NULL);";

bool ShopStore::save(sqlite3* db, const ServerPlayer& player)
{
    const WireBytes state = encode(player.shop);
    StoreStatement insert(db, "INSERT OR REPLACE INTO shop_states (player, state) VALUES (?1, ?2)");
    if (insert.get() == nullptr) return false;
    sqlite3_bind_int64(insert, 1, player.id);
    // SQLITE_TRANSIENT has SQLite take its own copy of the bytes during the call.
    sqlite3_bind_blob(insert, 2, state.data(), static_cast<int>(state.size()), SQLITE_TRANSIENT);
    return insert.done();
}

std::string ShopStore::load(sqlite3* db, std::vector<ServerPlayer>& players)
{
    std::map<int64_t, ServerPlayer*> byId;
    // The pointers lead into the vector, so it must not grow or shrink until the rows are read.
    for (ServerPlayer& player : players) byId[player.id] = &player;
    return StoreRow::each(db, "shop_states", "SELECT player, state, rowid FROM shop_states", [&](StoreRow& row) {
        const auto owner = byId.find(row.int64(0));
        const std::string blob = row.blob(1);
        ServerShopPlayer state;
        // Decoding goes into a local state, so a record that breaks off halfway leaves the player
        // untouched. Records whose player is not loaded are checked too.
        row.check(decode(WireBytes(blob.begin(), blob.end()), state), 1, "not a shop state this server writes");
        if (owner != byId.end() && row.ok()) owner->second->shop = std::move(state);
    });
}
