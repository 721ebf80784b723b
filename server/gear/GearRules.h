#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "gear/ServerGearPlayer.h"
#include "items/ServerItems.h"
#include "wire/WireFields.h"
#include "wire/WireFrames.h"

// What the bundle says about gear: the kinds, the crafting materials and their forging, runes and
// gems, read from "gears.xml", "gear_crafts.xml", "items.xml", "campaign_skill.xml" and
// "gamedata.xml".
class GearRules
{
public:
    struct Kind
    {
        int32_t id = 0;
        int32_t type = -1;  // 0 weapon ... 5 ring
        int32_t tier = 0;
        int32_t level = 0;
    };
    struct Craft
    {
        int32_t id = 0;
        int32_t type = -1;
        int32_t tier = 0;
        int32_t craftCost = 0;
        int64_t silverCost = 0;
        std::vector<int32_t> essenceCosts;  // per quality, from the lowest
        std::vector<int32_t> weights;
        int32_t essenceMax = 0;
    };
    struct Gem
    {
        int32_t id = 0;
        int32_t effect = 0;  // the param's name, by its position among the gems' params
        int32_t level = 0;
    };

    // Nothing of a file that cannot be read.
    static GearRules parse(const WireBytes& gearsFile, const WireBytes& craftsFile, const WireBytes& itemsFile,
                           const WireBytes& skillsFile, const WireBytes& gameDataFile);

    // The chance masses of the qualities for a forging with the essence: the first quality the
    // essence does not carry the piece past weighs by the essence still missing to pass it, each
    // later one by that same amount, the ones passed nothing.
    static std::vector<int64_t> qualityMasses(const Craft& craft, int32_t essence);
    // The quality (1 ..) a draw picks by the masses; the lowest reachable one when nothing weighs.
    static int32_t pickQuality(const Craft& craft, int32_t essence, uint32_t draw);

    int32_t gemMax() const { return m_gemMax; }
    int32_t gearMax() const { return m_gearMax; }
    int32_t gemMergeCost() const { return m_gemMergeCost; }
    const std::vector<int32_t>& unlockLevels() const { return m_unlockLevels; }
    const std::vector<int32_t>& runes() const { return m_runes; }
    // The hero level a piece of the kind is worn from: the bundle's alias takes that many levels
    // off the piece's own, down to 1.
    int32_t requiredHeroLevel(const Kind& kind) const
    {
        return m_useHeroLevelAlias >= kind.level ? 1 : kind.level - m_useHeroLevelAlias;
    }
    const Kind* kind(int32_t id) const;
    const Craft* craft(int32_t id) const;
    const Gem* gem(int32_t itemId) const;
    // The first kind of the craft's type and tier, else of its type; null for none.
    const Kind* forgedKind(const Craft& craft) const;
    // The craft a piece of the kind breaks into (its type and tier); null for none.
    const Craft* craftOf(const Kind& kind) const;
    // The gem one level above; null at the top.
    const Gem* nextGem(const Gem& gem) const;
    // What changing the rune of a piece of the tier costs; -1 for a tier without a cost.
    int32_t runeCost(int32_t tier) const;

    // A piece's record as the client reads it, with as many sockets as the rules have.
    void writePiece(WireFields& out, const ServerGearPlayer::Piece& piece) const;
    // The gear part of the login record: gear and rune essence, the pieces (each with the sockets
    // it was made with) and the crafting materials.
    static void writePlayerGear(WireFields& out, const ServerGearPlayer& gear);

private:
    int32_t m_gemMax = 0;
    int32_t m_gearMax = 0;
    int32_t m_gemMergeCost = 0;
    int32_t m_useHeroLevelAlias = 0;
    std::vector<int32_t> m_unlockLevels;
    std::vector<int32_t> m_runeCosts;
    std::vector<int32_t> m_runes;
    std::vector<Kind> m_kinds;
    std::vector<Craft> m_crafts;
    std::vector<Gem> m_gems;
};
