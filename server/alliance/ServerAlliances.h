#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "map/ServerMapPlayer.h"
#include "service/ServerPlayer.h"
#include "wire/WireFrames.h"

// Every alliance of the local server: its members with their titles, the players who applied,
// its gifts and who claimed them. Shared by all players; each player's `allianceId` names the
// alliance that lists it as a member.
class ServerAlliances
{
public:
    enum Title : int32_t
    {
        kMember = 0,
        kLeader = 1,
        kChancellor = 2,
    };
    enum Recruit : int32_t
    {
        kOpen = 0,
        kByApplication = 1,
    };

    struct Member
    {
        int64_t id = 0;
        // Server-made members are not players: their name and city are kept here.
        std::string name;
        int32_t row = 0;
        int32_t column = 0;
        int32_t title = kMember;
        int64_t loyalty = 0;       // left to spend in the alliance shop
        int64_t totalLoyalty = 0;  // earned since joining
    };

    struct Gift
    {
        int32_t id = 0;
        std::string buyer;
        int32_t quality = 1;
        int32_t level = 1;
        int64_t expires = 0;  // server clock, ms
        std::vector<int64_t> claimedBy;
    };

    // A rally of a server-made member against the city of another alliance's member. It gathers,
    // marches and, once arrived, starts over, so that the sample alliances are always at war.
    struct War
    {
        int32_t order = 0;   // the march's order id
        int64_t leader = 0;  // the rallying server-made member
        int64_t target = 0;  // the member whose city it attacks
        int64_t start = 0;   // server clock, ms, of the first round
        int64_t rally = 0;
        int64_t move = 0;
        int32_t troop = 0;
        int32_t troops = 0;
    };

    // One of a rally's slots: locked until a member unlocks it with the rally item, for himself
    // or for any member; an army of a member who joins the rally holds it while it is out.
    struct RallySlot
    {
        bool unlocked = false;
        int64_t reserved = -1;  // the member it was unlocked for; -1 for any member
        int64_t occupant = -1;  // the member whose army holds it, and that army's march id
        int32_t march = 0;
    };
    // The slots of a player's rally, by the leader and his rally's march id.
    struct Rally
    {
        int64_t leader = 0;
        int32_t order = 0;
        std::vector<RallySlot> slots;
    };

    struct Alliance
    {
        int64_t id = 0;
        std::string name;
        std::string description;
        int32_t portrait = 0;
        int64_t experience = 0;
        int32_t recruitType = kOpen;
        int64_t requirement = 0;
        int32_t giftLevel = 1;
        int64_t giftExperience = 0;
        std::vector<Member> members;  // in joining order
        std::vector<int64_t> applicants;
        std::vector<Gift> gifts;
        std::vector<War> wars;  // rallies its server-made members lead

        Member* member(int64_t playerId);
        const Member* member(int64_t playerId) const;
        const Member* leader() const;
        bool isOfficer(int64_t playerId) const;
        int32_t chancellorCount() const;
    };

    // The game constants of alliances, read from the bundle's game data.
    struct Rules
    {
        int32_t createCost = 500;  // gold
        int32_t renameCost = 300;
        int32_t portraitCost = 100;
        int32_t portraitMax = 8;
        int32_t memberBase = 5;
        int32_t memberPerLevel = 2;
        size_t nameLengthMax = 16;  // characters
        size_t descriptionLengthMax = 200;
        int32_t officerMax = 3;  // the leader and the chancellors
        int32_t giftLevelMax = 3;
        int32_t giftExpFactor = 2;
        std::vector<int64_t> levelExperience{1000, 3000, 9000, 27000};  // to reach levels 2, 3 ...
    };

    explicit ServerAlliances(const WireBytes& gameDataFile);

    const Rules& rules() const { return m_rules; }
    std::vector<Alliance>& all() { return m_alliances; }
    const std::vector<Alliance>& all() const { return m_alliances; }

    // Null for an unknown id (-1 included).
    Alliance* find(int64_t id);
    const Alliance* find(int64_t id) const;
    // The alliance of that name, compared without case; null when none has it.
    const Alliance* named(const std::string& name) const;

    // True when both players are members of one alliance.
    bool allies(int64_t first, int64_t second) const;

    int32_t levelOf(const Alliance& alliance) const;
    int32_t memberMax(const Alliance& alliance) const;
    bool full(const Alliance& alliance) const { return static_cast<int32_t>(alliance.members.size()) >= memberMax(alliance); }
    // Experience the gift box needs at a level for the next, as the client's gift bar reckons it:
    // 10 x the base member count squared at level 1, times the growth factor at each level
    // after; -1 past the last level.
    int64_t giftExperienceNeed(int32_t giftLevel) const;

    // A new alliance led by the founder; the founder's alliance id is the caller's to set.
    Alliance& create(const std::string& name, int32_t portrait, const Member& founder);
    // Takes the member out: a leaving leader hands over to the first officer, else to the
    // longest member; the last member leaving ends the alliance. False when not a member.
    bool remove(int64_t allianceId, int64_t playerId);
    // Drops the player's applications to every alliance.
    void dropApplications(int64_t playerId);

    // A gift for every member (the buyer's too), after a purchase or as a welcome.
    void addGift(Alliance& alliance, const std::string& buyer, int32_t quality, int32_t level, int64_t expires);

    // Two alliances of server-made members, one recruiting openly and one by application, when
    // none was ever made, and a rally of the second's leader against the first's leader's city
    // when no alliance has a war yet; true when it added any of them.
    bool addSamples(int64_t now);
    // The round of the war under way at `now` as the leader's march; its start is never later
    // than `now`.
    static ServerMapPlayer::March warMarch(const War& war, const Member& leader, const Member& target, int64_t now);
    // Sets each player's alliance id to the alliance that lists it (-1 for none), as a save cut
    // between the two could leave them apart; the indexes of the players it changed.
    std::vector<size_t> keepInStep(std::vector<ServerPlayer>& players) const;

    // When a member last asked about its alliance, for the member list; not kept.
    void seen(int64_t playerId, int64_t now) { m_seen[playerId] = now; }
    int64_t lastSeen(int64_t playerId) const
    {
        const auto found = m_seen.find(playerId);
        return found == m_seen.end() ? -1 : found->second;
    }

    // The next alliance id and gift id; kept by the store.
    int64_t lastAllianceId = 0;
    int32_t lastGiftId = 0;
    // The slots of the players' rallies under way; kept by the store.
    std::vector<Rally> rallies;

private:
    bool addSampleAlliances(int64_t now);
    bool addSampleWar(int64_t now);

    Rules m_rules;
    std::vector<Alliance> m_alliances;
    std::map<int64_t, int64_t> m_seen;
};
