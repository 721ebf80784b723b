#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "service/ResourceList.h"
#include "wire/WireFields.h"

class GameService;
struct ServerPlayer;

// The one wonder of the world: vacant until an alliance captures it, then held by that alliance
// with its king. The holder must keep it for the bundle's win duration; then a truce of the same
// length runs, during which the king may tax it once. The king grants the bundle's titles, one to
// a player.
class ServerWonder
{
public:
    // The titles and the win duration come from the bundle's "wonder_params.xml".
    explicit ServerWonder(const ResourceList& resources);

    // The alliance takes the wonder with its king: the titles go back and a new hold starts.
    void capture(int64_t allianceId, const std::string& allianceName, int64_t kingId, int64_t now);

    // The hold as the store keeps it.
    struct Hold
    {
        int64_t allianceId = -1;
        std::string allianceName;
        int64_t kingId = -1;
        int64_t controlEnd = 0;
        bool taxed = false;
        std::map<int32_t, int64_t> holders;  // title -> player
    };
    Hold hold() const { return {m_allianceId, m_allianceName, m_kingId, m_controlEnd, m_taxed, m_holders}; }
    void restore(const Hold& hold);

    bool held() const { return m_allianceId != -1; }
    int64_t allianceId() const { return m_allianceId; }
    int64_t kingId() const { return m_kingId; }
    // Server clock, ms; the truce end is -1 while none runs.
    int64_t controlEnd() const { return m_controlEnd; }
    int64_t truceEnd(int64_t now) const;
    bool inTruce(int64_t now) const { return truceEnd(now) != -1; }
    bool taxed() const { return m_taxed; }
    void markTaxed() { m_taxed = true; }
    // Whether a member of the holding alliance.
    bool isHolder(const ServerPlayer& player) const;
    // Whether the player is the king and still of the holding alliance: a king who left it (an
    // alliance that ended has lost every member) neither taxes nor grants titles.
    bool reigns(const ServerPlayer& player) const;
    // Queues the new-king broadcast for every player who can be online; the indexes of those told.
    static std::vector<size_t> announceKing(GameService& service, const std::string& kingName);

    // The bundle's title ids in file order.
    const std::vector<int32_t>& titleIds() const { return m_titleIds; }
    bool hasTitle(int32_t title) const;
    // The player holding the title; -1 for nobody.
    int64_t holderOf(int32_t title) const;
    // The title the player holds; -1 for none.
    int32_t titleOf(int64_t player) const;
    void grant(int32_t title, int64_t player) { m_holders[title] = player; }
    void takeBack(int32_t title) { m_holders.erase(title); }
    // Before the player's title is granted or taken away: counts his stores to `now` under the
    // title he has, and queues the push that tells him, so that the title's effects count on his
    // client and here from the same moment.
    static void retitle(GameService& service, int64_t player, int32_t title, bool granted, int64_t now);

    // The state as the wonder query answers it to the asker: the holding alliance and king, the
    // enemies on their way, whether the asker may tax, and the time left of the hold and of the
    // truce.
    void writeState(WireFields& out, GameService& service, const ServerPlayer& asker, int64_t now) const;
    // Every title with its holder, after their count.
    void writeTitles(WireFields& out, GameService& service) const;
    // The marches of other alliances on their way to attack it.
    int32_t enemyCount(GameService& service) const;

private:
    std::vector<int32_t> m_titleIds;
    int64_t m_winDuration = 0;
    int64_t m_allianceId = -1;
    std::string m_allianceName;
    int64_t m_kingId = -1;
    int64_t m_controlEnd = 0;
    bool m_taxed = false;
    std::map<int32_t, int64_t> m_holders;
};
