/*
 * Turns the campaign and enemy XML files into lists and answers questions about them by walking
 * those lists. Campaigns and levels stay in file order, and that order carries meaning: it decides
 * which level opens the next and which one a lair level maps to, whatever their ids are. parse()
 * builds the whole object; the lookups after it change nothing and return pointers into its lists,
 * valid only as long as the object lives unchanged.
 */
#include "campaign/CampaignRules.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "service/BundleXml.h"

namespace {

// A missing attribute and one that is not a number both give the fallback.
int32_t intAttribute(const TiXmlElement* element, const char* name, int32_t fallback)
{
    int value = fallback;
    return element->QueryIntAttribute(name, &value) == TIXML_SUCCESS ? value : fallback;
}

// An unknown name gives 0, which both readers below treat as no usable reward.
int32_t resourceProperty(const std::string& name)
{
    if (name == "gold") return 800000;
    if (name == "food") return 800001;
    if (name == "silver") return 800002;
    if (name == "ore") return 800003;
    return 0;
}

// "a,b,c" split at the commas.
std::vector<std::string> commaList(const char* text)
{
    std::vector<std::string> parts;
    if (text == nullptr) return parts;
    std::string part;
    // The loop runs onto the closing zero so that the last part is stored like those before a
    // comma. Empty parts are skipped: "a,,b" gives two.
    for (const char* at = text;; ++at) {
        if (*at == ',' || *at == '\0') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
            if (*at == '\0') break;
        } else {
            part += *at;
        }
    }
    return parts;
}

// Each parameter becomes an entry of its own with the full amount: "gold,food" with 100 gives 100
// of each, not 50.
void readLoot(const TiXmlElement* levelElement, CampaignRules::Level& level)
{
    for (const TiXmlElement* reward = levelElement->FirstChildElement("level_reward"); reward != nullptr;
         reward = reward->NextSiblingElement("level_reward")) {
        const char* type = reward->Attribute("reward_type");
        const int32_t amount = intAttribute(reward, "reward_single_amount", 0);
        if (type == nullptr || amount <= 0) continue;
        for (const std::string& param : commaList(reward->Attribute("reward_params"))) {
            ServerCampaignPlayer::Loot loot;
            loot.amount = amount;
            if (std::strcmp(type, "resource") == 0) {
                loot.type = 1;
                loot.id = resourceProperty(param);
            } else if (std::strcmp(type, "item") == 0 || std::strcmp(type, "gear_craft") == 0) {
                loot.type = std::strcmp(type, "item") == 0 ? 2 : 3;
                loot.id = static_cast<int32_t>(std::strtol(param.c_str(), nullptr, 10));
            }
            if (loot.type != 0 && loot.id > 0) level.loot.push_back(loot);
        }
    }
}

void readChests(const TiXmlElement* campaignElement, CampaignRules::Campaign& campaign)
{
    for (const TiXmlElement* reward = campaignElement->FirstChildElement("campaign_reward"); reward != nullptr;
         reward = reward->NextSiblingElement("campaign_reward")) {
        const char* type = reward->Attribute("type");
        ServerCampaignPlayer::Loot chest;
        chest.amount = intAttribute(reward, "amount", 0);
        if (type != nullptr && std::strcmp(type, "resource") == 0) {
            const char* status = reward->Attribute("status");
            chest.type = 1;
            chest.id = resourceProperty(status != nullptr ? status : "");
        } else if (type != nullptr && std::strcmp(type, "item") == 0) {
            chest.type = 2;
            chest.id = intAttribute(reward, "item_id", 0);
        } else if (type != nullptr && std::strcmp(type, "gear_craft") == 0) {
            chest.type = 3;
            chest.id = intAttribute(reward, "gear_craft_id", 0);
        }
        // An unusable chest is kept with type 0 instead of being dropped, so that the chests after
        // it keep their place in the list.
        if (chest.id <= 0 || chest.amount <= 0) chest.type = 0;
        campaign.chests.push_back(chest);
    }
}

void readThresholds(const char* text, std::array<int32_t, 3>& thresholds)
{
    const std::vector<std::string> values = commaList(text);
    // Anything but exactly three values leaves the thresholds as they were, so a partial list
    // never mixes with the defaults.
    if (values.size() != thresholds.size()) return;
    for (size_t i = 0; i < values.size(); ++i)
        thresholds[i] = static_cast<int32_t>(std::strtol(values[i].c_str(), nullptr, 10));
}

}  // namespace

// The enemies are read first and on their own, so they are kept even when the campaigns cannot be
// read. Each file that fails to parse just leaves its lists empty.
CampaignRules CampaignRules::parse(const WireBytes& campaignsFile, const WireBytes& enemiesFile)
{
    CampaignRules rules;
    TiXmlDocument enemies;
    if (const TiXmlElement* root = parseBundleXml(enemiesFile, enemies)) {
        for (const TiXmlElement* e = root->FirstChildElement("campaign_enemy"); e != nullptr;
             e = e->NextSiblingElement("campaign_enemy"))
            if (const int32_t id = intAttribute(e, "id", 0); id > 0) rules.m_enemies.push_back(id);
    }
    TiXmlDocument document;
    const TiXmlElement* root = parseBundleXml(campaignsFile, document);
    if (root == nullptr) return rules;
    readThresholds(root->Attribute("campaign_rank_threshold"), rules.m_rankThresholds);
    readThresholds(root->Attribute("campaign_reward_threshold"), rules.m_chestThresholds);
    for (const TiXmlElement* c = root->FirstChildElement("campaign"); c != nullptr; c = c->NextSiblingElement("campaign")) {
        Campaign campaign;
        campaign.id = intAttribute(c, "id", 0);
        readChests(c, campaign);
        for (const TiXmlElement* l = c->FirstChildElement("level"); l != nullptr; l = l->NextSiblingElement("level")) {
            Level level;
            level.id = intAttribute(l, "id", 0);
            level.energy = intAttribute(l, "energy", 0);
            level.floors = intAttribute(l, "floor_count", 1);
            level.clearsMax = intAttribute(l, "clear_times_max", 0);
            readLoot(l, level);
            campaign.levels.push_back(level);
        }
        rules.m_campaigns.push_back(campaign);
    }
    return rules;
}

// The search spans all campaigns; should an id occur twice, the first in file order wins. Null for
// an unknown id.
const CampaignRules::Level* CampaignRules::level(int32_t id) const
{
    for (const Campaign& campaign : m_campaigns)
        for (const Level& level : campaign.levels)
            if (level.id == id) return &level;
    return nullptr;
}

const CampaignRules::Campaign* CampaignRules::campaign(int32_t id) const
{
    for (const Campaign& campaign : m_campaigns)
        if (campaign.id == id) return &campaign;
    return nullptr;
}

// Tiers count from 0 to 2. Any other tier gives 0, which a caller cannot tell from a threshold of
// 0.
int32_t CampaignRules::chestStars(int32_t tier) const
{
    if (tier < 0 || tier >= static_cast<int32_t>(m_chestThresholds.size())) return 0;
    return m_chestThresholds[static_cast<size_t>(tier)];
}

const CampaignRules::Campaign* CampaignRules::campaignOf(int32_t levelId) const
{
    for (const Campaign& campaign : m_campaigns)
        for (const Level& level : campaign.levels)
            if (level.id == levelId) return &campaign;
    return nullptr;
}

// Lair levels count from 1 straight through all campaigns: with ten levels in each, 12 is the
// second level of the second campaign. A number past the end gives the last level, zero or less
// gives the first, and null comes back only when there are no levels at all.
const CampaignRules::Level* CampaignRules::lairLevel(int32_t lairLevel) const
{
    const Level* found = nullptr;
    int32_t index = 1;
    for (const Campaign& campaign : m_campaigns) {
        for (const Level& level : campaign.levels) {
            found = &level;
            if (index++ >= lairLevel) return found;
        }
    }
    return found;
}

// With thresholds of 30, 60 and 90, a progress of 90 gives 3 stars, 60 gives 2, and 59 as well as
// 10 give 1.
int32_t CampaignRules::stars(int32_t progressPercent) const
{
    // A reported fight is a won one: the fight screen shows at least one star, the first
    // threshold only lighting its way to the second.
    if (progressPercent >= m_rankThresholds[2]) return 3;
    if (progressPercent < m_rankThresholds[1]) return 1;
    return 2;
}

// A level opens once the one before it in file order has a star, across campaign borders too: the
// first level of the second campaign waits for the last of the first. The very first level is open
// from the start, and an unknown id counts as locked.
bool CampaignRules::unlocked(const ServerCampaignPlayer& progress, int32_t levelId) const
{
    int32_t before = 0;
    for (const Campaign& campaign : m_campaigns) {
        for (const Level& level : campaign.levels) {
            if (level.id == levelId) {
                if (before == 0) return true;
                // A level without an entry in the progress has not been won, so it keeps the next
                // one shut just as one with no stars does.
                const auto done = progress.levels.find(before);
                return done != progress.levels.end() && done->second.stars > 0;
            }
            before = level.id;
        }
    }
    return false;
}
