/*
 * Keeps who holds the wonder and works the rest out from a few stored facts. A capture sets the
 * alliance, the king and the end of control; whether a hold or a truce is running is then derived
 * from controlEnd, the win duration and the caller's clock. Membership is read from the player's
 * current allianceId, so leaving the alliance takes effect with no call here. Titles live in a map
 * from title to player, and retitle() has to run before that map changes.
 */
#include "city/ServerWonder.h"

#include <algorithm>

#include "service/BundleXml.h"
#include "service/GameService.h"

namespace {

// A title granted or taken away, told to its holder.
constexpr int32_t kTitleChangePush = 51009;
constexpr int32_t kNewKingPush = 51010;

}  // namespace

// A bundle without a readable root leaves no titles and a win duration of 0, with which a
// capture's control ends at once and truceEnd() finds no truce.
ServerWonder::ServerWonder(const ResourceList& resources)
{
    TiXmlDocument document;
    const TiXmlElement* root = parseBundleXml(resources.content("wonder_params.xml"), document);
    if (root == nullptr) return;
    double duration = 0;
    // The fraction is cut off, and a missing, zero or negative value keeps the default of 0.
    if (root->QueryDoubleAttribute("win_duration", &duration) == TIXML_SUCCESS && duration > 0)
        m_winDuration = static_cast<int64_t>(duration);
    for (const TiXmlElement* e = root->FirstChildElement("wonder_title"); e != nullptr;
         e = e->NextSiblingElement("wonder_title")) {
        int id = 0;
        if (e->QueryIntAttribute("id", &id) == TIXML_SUCCESS) m_titleIds.push_back(id);
    }
}

void ServerWonder::restore(const Hold& hold)
{
    m_allianceId = hold.allianceId;
    m_allianceName = hold.allianceName;
    m_kingId = hold.kingId;
    m_controlEnd = hold.controlEnd;
    m_taxed = hold.taxed;
    m_holders = hold.holders;
}

// Control ending at 5000 with a win duration of 4000 gives a truce from 5000 up to, but not
// including, 9000: at 6000 the answer is 9000, at 9000 it is -1.
int64_t ServerWonder::truceEnd(int64_t now) const
{
    if (!held() || now < m_controlEnd) return -1;
    const int64_t end = m_controlEnd + m_winDuration;
    return now < end ? end : -1;
}

bool ServerWonder::isHolder(const ServerPlayer& player) const
{
    return held() && player.allianceId == m_allianceId;
}

bool ServerWonder::reigns(const ServerPlayer& player) const
{
    return isHolder(player) && player.id == m_kingId;
}

bool ServerWonder::hasTitle(int32_t title) const
{
    return std::find(m_titleIds.begin(), m_titleIds.end(), title) != m_titleIds.end();
}

int64_t ServerWonder::holderOf(int32_t title) const
{
    const auto found = m_holders.find(title);
    return found != m_holders.end() ? found->second : -1;
}

// The map is keyed by title, so this walks it; were a player in it twice, the lowest title id
// would be returned.
int32_t ServerWonder::titleOf(int64_t player) const
{
    for (const auto& [title, holder] : m_holders) {
        if (holder == player) return title;
    }
    return -1;
}

void ServerWonder::capture(int64_t allianceId, const std::string& allianceName, int64_t kingId, int64_t now)
{
    m_allianceId = allianceId;
    m_allianceName = allianceName;
    m_kingId = kingId;
    m_controlEnd = now + m_winDuration;
    m_taxed = false;
    m_holders.clear();
}

void ServerWonder::retitle(GameService& service, int64_t player, int32_t title, bool granted, int64_t now)
{
    const int64_t index = service.findPlayerId(player);
    // A player who is not found gets no push, and the caller's change to the title is not stopped
    // by it.
    if (index < 0) return;
    ServerPlayer& holder = service.player(static_cast<size_t>(index));
    service.production().fold(holder, now);
    ++holder.unseenRateChanges;
    holder.pushes.push_back(pushPayload(kTitleChangePush, WireFields().int32(title).int32(granted ? 1 : 0).bytes()));
}

std::vector<size_t> ServerWonder::announceKing(GameService& service, const std::string& kingName)
{
    std::vector<size_t> told;
    const WireBytes push = pushPayload(kNewKingPush, WireFields().string(kingName).bytes());
    for (size_t i = 0; i < service.playerCount(); ++i) {
        ServerPlayer& player = service.player(i);
        // The server's own players never log in.
        if (player.seeded) continue;
        player.pushes.push_back(push);
        told.push_back(i);
    }
    return told;
}

// While the wonder is vacant isHolder() is false for everyone, so every player's attacking marches
// below stage 2 count.
int32_t ServerWonder::enemyCount(GameService& service) const
{
    int32_t count = 0;
    for (const ServerPlayer& player : service.players()) {
        if (isHolder(player)) continue;
        for (const ServerMapPlayer::March& march : player.map.marches)
            if (march.kind == ServerMapPlayer::kAttackWonder && march.stage < 2) ++count;
    }
    return count;
}

void ServerWonder::writeState(WireFields& out, GameService& service, const ServerPlayer& asker, int64_t now) const
{
    out.int32(held() ? 1 : 0);
    if (held()) {
        out.string(m_allianceName);
        // The summary goes into its own buffer because the flag saying whether there is one is
        // sent ahead of it.
        WireFields king;
        const int64_t index = service.findPlayerId(m_kingId);
        // A king who left the holding alliance is its king no more.
        const bool known = index >= 0 && reigns(service.player(static_cast<size_t>(index))) &&
                           service.worldMap().writeSummary(king, m_kingId, service.players());
        out.int32(known ? 1 : 0);
        if (known) {
            const ServerPlayer& player = service.player(static_cast<size_t>(index));
            out.raw(king.bytes()).int32(service.worldMap().cellAt(player.cityRow, player.cityColumn, service.players(), now).level);
        }
    }
    const int64_t truce = truceEnd(now);
    const bool mayTax = truce != -1 && !m_taxed && reigns(asker);
    out.int32(enemyCount(service)).int32(mayTax ? 1 : 0);
    // With control ending at 5000, a query at 3000 sends 2000; from 5000 on it sends 0, and the
    // next field tells what is left of the truce.
    out.int64(held() ? std::max<int64_t>(0, m_controlEnd - now) : 0);
    out.int64(truce != -1 ? truce - now : -1);
}

void ServerWonder::writeTitles(WireFields& out, GameService& service) const
{
    out.int32(static_cast<int32_t>(m_titleIds.size()));
    for (int32_t title : m_titleIds) {
        WireFields holder;
        const int64_t id = holderOf(title);
        // A holder for whom no summary can be written is sent as nobody, though the title stays
        // held in the map.
        const bool known = id != -1 && service.worldMap().writeSummary(holder, id, service.players());
        out.int32(known ? 1 : 0);
        if (known) out.raw(holder.bytes());
        out.int32(title);
    }
}
