/*
 * Finds the level of a scouting target, and from it and the scout's stronghold level the price and
 * the chance of scouting it. targetLevel comes first, since cost and chance need a level and an
 * empty result means there is none to give them. sees joins the steps for a march and rolls the
 * chance.
 */
#include "army/MarchScouting.h"

#include "map/ServerWorldMap.h"
#include "service/GameService.h"

namespace MarchScouting {

std::optional<int32_t> targetLevel(GameService& service, int32_t row, int32_t column, int64_t owner, int64_t now)
{
    const ServerWorldMap& map = service.worldMap();
    if (row == -1 && column == -1) {
        // The wonder is priced by its king's city.
        const int64_t king = service.wonder().held() ? service.findPlayerId(service.wonder().kingId()) : -1;
        if (king < 0) return std::nullopt;
        const ServerPlayer& player = service.player(static_cast<size_t>(king));
        return map.cellAt(player.cityRow, player.cityColumn, service.players(), now).level;
    }
    const ServerWorldMap::Cell cell = map.cellAt(row, column, service.players(), now);
    // A cell that no longer has the expected owner is no target.
    if (cell.owner != owner) return std::nullopt;
    if (cell.type == ServerWorldMap::kCity) return cell.level;
    if (cell.type == ServerWorldMap::kCamp) return cell.campValue;
    return std::nullopt;
}

int64_t cost(GameService& service, const ServerPlayer& scout, int32_t targetLevel)
{
    return service.troopRules().scoutCost(targetLevel, ServerWorldMap::strongholdLevel(scout));
}

int32_t chance(GameService& service, const ServerPlayer& scout, int32_t targetLevel)
{
    return service.troopRules().scoutChance(targetLevel, ServerWorldMap::strongholdLevel(scout),
                                            service.shopRules().effect(scout.buildings, "scout_chance"));
}

bool hidden(const ServerPlayer& lord, int64_t at)
{
    return lord.hero.boostLeft(ServerHeroPlayer::kScoutImmunity, at) > 0;
}

bool sees(GameService& service, const ServerPlayer& scout, const ServerMapPlayer::March& march)
{
    const std::optional<int32_t> level =
        targetLevel(service, march.targetRow, march.targetColumn, march.targetOwner, march.arrival());
    if (!level) return false;
    // The chance is in thousandths: 250 succeeds on remainders 0 to 249, and 1000 or more on all
    // of them.
    return static_cast<int64_t>(service.draw() % 1000) < chance(service, scout, *level);
}

}  // namespace MarchScouting
