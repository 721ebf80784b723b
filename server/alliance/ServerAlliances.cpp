/*
 * Holds all alliances in one vector and answers membership questions by walking it; the rules read
 * at construction set levels, member limits and gift needs. Pointers and references from find,
 * named and create point into that vector, so a later create, or a remove that ends an alliance,
 * may leave them dangling. Membership here and a player's own allianceId are separate records:
 * create and remove change only the first, and keepInStep brings the second into line. warMarch
 * turns a stored war into the march of its present round.
 */
#include "alliance/ServerAlliances.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "service/BundleXml.h"

namespace {

// Ids of the sample alliances' server-made members, apart from players' and map lords'.
constexpr int64_t kSampleMemberIds = 3100000000LL;
constexpr int64_t kSampleGiftLife = 7LL * 24 * 3600 * 1000;
constexpr int64_t kSampleRally = 3600LL * 1000;
constexpr int64_t kSampleMove = 20LL * 60 * 1000;
constexpr int32_t kSampleTroop = 1;
constexpr int32_t kSampleTroops = 1800;

// Both bounds are exclusive: ids are counted up before use, so the first server-made member gets
// 3100000001.
bool serverMade(int64_t id)
{
    return id > kSampleMemberIds && id < kSampleMemberIds + 1000000;
}

// A null root, an absent attribute and one that is no integer all give the fallback, so the
// constructor keeps its defaults for what it cannot read.
int32_t intAttribute(const TiXmlElement* root, const char* name, int32_t fallback)
{
    int value = 0;
    if (root == nullptr || root->QueryIntAttribute(name, &value) != TIXML_SUCCESS) return fallback;
    return value;
}

std::string lowered(const std::string& text)
{
    std::string out = text;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

ServerAlliances::Member* ServerAlliances::Alliance::member(int64_t playerId)
{
    for (Member& m : members) {
        if (m.id == playerId) return &m;
    }
    return nullptr;
}

const ServerAlliances::Member* ServerAlliances::Alliance::member(int64_t playerId) const
{
    return const_cast<Alliance*>(this)->member(playerId);
}

const ServerAlliances::Member* ServerAlliances::Alliance::leader() const
{
    for (const Member& m : members) {
        if (m.title == kLeader) return &m;
    }
    return nullptr;
}

bool ServerAlliances::Alliance::isOfficer(int64_t playerId) const
{
    const Member* m = member(playerId);
    return m != nullptr && (m->title == kLeader || m->title == kChancellor);
}

int32_t ServerAlliances::Alliance::chancellorCount() const
{
    return static_cast<int32_t>(
        std::count_if(members.begin(), members.end(), [](const Member& m) { return m.title == kChancellor; }));
}

ServerAlliances::ServerAlliances(const WireBytes& gameDataFile)
{
    TiXmlDocument document;
    const TiXmlElement* root = parseBundleXml(gameDataFile, document);
    Rules& r = m_rules;
    r.createCost = std::max(0, intAttribute(root, "alliance_create_cost", r.createCost));
    r.renameCost = std::max(0, intAttribute(root, "alliance_change_name_cost", r.renameCost));
    r.portraitCost = std::max(0, intAttribute(root, "alliance_change_portrait_cost", r.portraitCost));
    // Not below 0, as addSampleAlliances divides by portraitMax + 1.
    r.portraitMax = std::max(0, intAttribute(root, "alliance_portrait_id_max", r.portraitMax));
    r.memberBase = std::max(1, intAttribute(root, "alliance_member_max_base", r.memberBase));
    r.memberPerLevel = std::max(0, intAttribute(root, "alliance_member_max_per_level", r.memberPerLevel));
    r.nameLengthMax = static_cast<size_t>(std::max(1, intAttribute(root, "alliance_name_length_max", 16)));
    r.descriptionLengthMax = static_cast<size_t>(std::max(0, intAttribute(root, "alliance_description_length_max", 200)));
    r.officerMax = std::max(1, intAttribute(root, "alliance_chancellor_max", r.officerMax));
    r.giftLevelMax = std::max(1, intAttribute(root, "alliance_gift_level_max", r.giftLevelMax));
    r.giftExpFactor = std::max(0, intAttribute(root, "alliance_gift_exp_factor", r.giftExpFactor));
    const char* levels = root != nullptr ? root->Attribute("alliance_exp_max") : nullptr;
    if (levels != nullptr) {
        std::vector<int64_t> parsed;
        std::stringstream list(levels);
        std::string step;
        // Reading stops at the first step that is no positive number and keeps those before it:
        // "1000,3000,x,9000" gives 1000 and 3000. With no usable step the list is empty and every
        // alliance stays at level 1.
        while (std::getline(list, step, ',')) {
            char* end = nullptr;
            const long long value = std::strtoll(step.c_str(), &end, 10);
            if (end == step.c_str() || value <= 0) break;
            parsed.push_back(value);
        }
        r.levelExperience = parsed;
    }
}

ServerAlliances::Alliance* ServerAlliances::find(int64_t id)
{
    for (Alliance& a : m_alliances) {
        if (a.id == id) return &a;
    }
    return nullptr;
}

const ServerAlliances::Alliance* ServerAlliances::find(int64_t id) const
{
    return const_cast<ServerAlliances*>(this)->find(id);
}

const ServerAlliances::Alliance* ServerAlliances::named(const std::string& name) const
{
    const std::string wanted = lowered(name);
    for (const Alliance& a : m_alliances) {
        if (lowered(a.name) == wanted) return &a;
    }
    return nullptr;
}

bool ServerAlliances::allies(int64_t first, int64_t second) const
{
    // The first alliance that lists the first player settles the answer; a member also counts as
    // allied with himself.
    for (const Alliance& a : m_alliances) {
        if (a.member(first) != nullptr) return a.member(second) != nullptr;
    }
    return false;
}

int32_t ServerAlliances::levelOf(const Alliance& alliance) const
{
    int32_t level = 1;
    // Each step is total experience, not the gain since the last level, and the walk ends at the
    // first one not reached, so steps must ascend. With 1000, 3000, 9000, an experience of 4000
    // gives level 3.
    for (int64_t need : m_rules.levelExperience) {
        if (alliance.experience < need) break;
        ++level;
    }
    return level;
}

int32_t ServerAlliances::memberMax(const Alliance& alliance) const
{
    return m_rules.memberBase + m_rules.memberPerLevel * (levelOf(alliance) - 1);
}

int64_t ServerAlliances::giftExperienceNeed(int32_t giftLevel) const
{
    if (giftLevel < 1 || giftLevel > m_rules.giftLevelMax) return -1;
    // The first need is reckoned in 32 unsigned bits, as the client does.
    const auto base = static_cast<uint32_t>(m_rules.memberBase);
    // With 5 base members and factor 2 the needs are 250, 500 and 1000 at levels 1 to 3.
    int64_t need = static_cast<int64_t>(10u * base * base);
    for (int32_t level = 1; level < giftLevel; ++level) {
        // The builtin stores the wrapped product even when it overflows, so need is overwritten
        // with the largest value; only a factor above 1 can overflow, so it then stays there.
        if (__builtin_mul_overflow(static_cast<int64_t>(m_rules.giftExpFactor), need, &need)) need = INT64_MAX;
    }
    return need;
}

ServerAlliances::Alliance& ServerAlliances::create(const std::string& name, int32_t portrait, const Member& founder)
{
    Alliance alliance;
    // Counted up first, so ids start at 1 and that of an ended alliance is not given again.
    alliance.id = ++lastAllianceId;
    alliance.name = name;
    alliance.portrait = portrait;
    Member leader = founder;
    leader.title = kLeader;
    alliance.members.push_back(leader);
    m_alliances.push_back(std::move(alliance));
    return m_alliances.back();
}

bool ServerAlliances::remove(int64_t allianceId, int64_t playerId)
{
    Alliance* alliance = find(allianceId);
    if (alliance == nullptr) return false;
    auto& members = alliance->members;
    const auto leaving = std::find_if(members.begin(), members.end(), [&](const Member& m) { return m.id == playerId; });
    if (leaving == members.end()) return false;
    const bool wasLeader = leaving->title == kLeader;
    members.erase(leaving);
    // Checked before the handover, as front() needs a member. The pointer's distance from the
    // vector's start is the alliance's index; both alliance and members are stale after that
    // erase, hence the immediate return.
    if (members.empty()) {
        m_alliances.erase(m_alliances.begin() + (alliance - m_alliances.data()));
        return true;
    }
    if (wasLeader) {
        // Members stand in joining order, so the first chancellor found is the one who joined
        // earliest, not the one promoted first.
        const auto officer =
            std::find_if(members.begin(), members.end(), [](const Member& m) { return m.title == kChancellor; });
        (officer != members.end() ? *officer : members.front()).title = kLeader;
    }
    return true;
}

void ServerAlliances::dropApplications(int64_t playerId)
{
    for (Alliance& a : m_alliances) std::erase(a.applicants, playerId);
}

void ServerAlliances::addGift(Alliance& alliance, const std::string& buyer, int32_t quality, int32_t level,
                              int64_t expires)
{
    Gift gift;
    gift.id = ++lastGiftId;
    gift.buyer = buyer;
    gift.quality = quality;
    gift.level = level;
    gift.expires = expires;
    alliance.gifts.push_back(std::move(gift));
}

bool ServerAlliances::addSamples(int64_t now)
{
    // Both steps run before their results are joined: a direct || would skip the war whenever the
    // alliances had just been made.
    const bool alliances = addSampleAlliances(now);
    const bool war = addSampleWar(now);
    return alliances || war;
}

bool ServerAlliances::addSampleAlliances(int64_t now)
{
    // The counter outlives the alliances, so samples that have all been disbanded do not come
    // back.
    if (!m_alliances.empty() || lastAllianceId != 0) return false;
    struct Sample
    {
        const char* name;
        const char* description;
        int32_t recruit;
        int64_t experience;
        std::vector<const char*> members;
    };
    const Sample samples[] = {
        {"Iron Vale", "Open to all: join and help each other build.", kOpen, 1200,
         {"Hartwin", "Osric", "Maelis"}},
        {"Silver Crows", "We read every application.", kByApplication, 4000, {"Corvina", "Edda"}},
    };
    int64_t nextMember = kSampleMemberIds;
    int32_t place = 0;
    for (const Sample& sample : samples) {
        Member founder;
        founder.id = ++nextMember;
        founder.name = sample.members.front();
        // Row and column share one place; only the column line moves it on. The first two cities
        // stand at 40, 60 and 51, 77.
        founder.row = 40 + 11 * place;
        founder.column = 60 + 17 * place++;
        // lastAllianceId is read before create raises it, so the samples take portraits 0 and 1
        // when portraitMax is at least 1.
        Alliance& alliance = create(sample.name, static_cast<int32_t>(lastAllianceId % (m_rules.portraitMax + 1)), founder);
        alliance.description = sample.description;
        alliance.recruitType = sample.recruit;
        alliance.experience = sample.experience;
        for (size_t i = 1; i < sample.members.size(); ++i) {
            Member m;
            m.id = ++nextMember;
            m.name = sample.members[i];
            m.row = 40 + 11 * place;
            m.column = 60 + 17 * place++;
            m.title = i == 1 ? kChancellor : kMember;
            alliance.members.push_back(m);
        }
        addGift(alliance, founder.name, 2, 1, now + kSampleGiftLife);
    }
    return true;
}

bool ServerAlliances::addSampleWar(int64_t now)
{
    // Also for a store saved before the samples went to war.
    std::vector<Alliance*> samples;
    for (Alliance& a : m_alliances) {
        if (!a.wars.empty()) return false;
        const Member* leader = a.leader();
        // An alliance whose leadership passed to a player is left out, and the leader() calls
        // below cannot give null.
        if (leader != nullptr && serverMade(leader->id)) samples.push_back(&a);
    }
    if (samples.size() < 2) return false;
    War war;
    war.order = 1;
    war.leader = samples[1]->leader()->id;
    war.target = samples[0]->leader()->id;
    war.start = now;
    war.rally = kSampleRally;
    war.move = kSampleMove;
    war.troop = kSampleTroop;
    war.troops = kSampleTroops;
    samples[1]->wars.push_back(war);
    return true;
}

ServerMapPlayer::March ServerAlliances::warMarch(const War& war, const Member& leader, const Member& target, int64_t now)
{
    ServerMapPlayer::March march;
    march.id = war.order;
    march.kind = ServerMapPlayer::kAttackCity;
    march.sourceRow = leader.row;
    march.sourceColumn = leader.column;
    march.targetRow = target.row;
    march.targetColumn = target.column;
    march.targetOwner = target.id;
    // A war with no rally or move time would otherwise divide by zero.
    const int64_t round = std::max<int64_t>(1, war.rally + war.move);
    // Integer division drops the unfinished round. A rally of 3600000 ms and a move of 1200000
    // make a round of 4800000; at 10000000 ms into the war two rounds are over, so the march
    // starts at 9600000. A clock behind the war's start gives a march starting now.
    march.start = now < war.start ? now : war.start + (now - war.start) / round * round;
    march.rally = war.rally;
    march.move = war.move;
    march.troops = {{war.troop, war.troops}};
    return march;
}

std::vector<size_t> ServerAlliances::keepInStep(std::vector<ServerPlayer>& players) const
{
    std::vector<size_t> changed;
    for (size_t i = 0; i < players.size(); ++i) {
        int64_t listed = -1;
        for (const Alliance& a : m_alliances) {
            if (a.member(players[i].id) != nullptr) listed = a.id;
        }
        if (players[i].allianceId == listed) continue;
        players[i].allianceId = listed;
        changed.push_back(i);
    }
    return changed;
}
