/*
 * Reads troop marches, works out which leg a march is on, and derives its times, position, angle
 * and texts. getPhase is the hub: it compares the elapsed time with running sums of the rally,
 * move, stay and return durations, and the leg times, position, angle and name branch on its
 * answer. The phases are 0 rally, 1 moving out, 2 waiting at the target, 3 staying, 4 returning
 * and 5 over. The phase is computed anew from the clock at each call. A completed record also
 * merges the returning troops into their player.
 */
#include "model/orders/PendingOrderTroopMarch.h"

#include <cmath>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopCache.h"
#include "framework/MISafeFormat.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "model/push/NoticeGroup.h"

PendingOrderTroopMarch::~PendingOrderTroopMarch()
{
    if (m_owner != nullptr) m_owner->release();
    if (m_troop != nullptr) m_troop->release();
}

void PendingOrderTroopMarch::setOwner(Player* owner)
{
    assignRetained(m_owner, owner);
}

void PendingOrderTroopMarch::setTroop(Troop* troop)
{
    assignRetained(m_troop, troop);
}

bool PendingOrderTroopMarch::readDetails(MISocketBuffer* buffer)
{
    m_marchKind = buffer->readInt32();
    // Both coordinate pairs arrive with y before x, so the order of these reads must stay.
    m_sourceY = buffer->readInt32();
    m_sourceX = buffer->readInt32();
    m_targetY = buffer->readInt32();
    m_targetX = buffer->readInt32();
    m_rallyDuration = buffer->readInt64();
    m_moveDuration = buffer->readInt64();
    m_stayDuration = buffer->readInt64();
    m_returnDuration = buffer->readInt64();
    m_stage = buffer->readInt32();
    m_load = buffer->readInt64();
    const int32_t troopId = buffer->readInt32();
    // Stops before the troop lookup, which would otherwise work from an id that was cut off.
    if (!ModelRead::intact(buffer)) return false;
    // A march without troops (a scout) comes with troop id 0: there is nothing to look up, and the
    // lookup would log an unknown id at every scout.
    setTroop(troopId != kNoTroop ? TroopCache::sharedTroopCache()->getTroop(troopId) : nullptr);
    Player* owner = Player::createSummary(buffer);
    if (owner == nullptr) return false;
    setOwner(owner);
    owner->release();
    // Must follow the reads above, since getPhase needs the durations and the stage. It also needs
    // the end time and total duration, which readFields sets before it calls this hook.
    m_lastPhase = getPhase();
    return true;
}

namespace {

// Durations come from the wire: their sums and differences stop at the int64 limits instead of
// overflowing.
int64_t addCapped(int64_t a, int64_t b)
{
    int64_t sum = 0;
    // A sum overflows only when both operands have the same sign, so the sign of b alone tells
    // which limit was passed.
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT64_MAX : INT64_MIN;
    return sum;
}

int64_t subCapped(int64_t a, int64_t b)
{
    int64_t difference = 0;
    // A difference overflows only when the signs differ: taking away a negative b runs past the
    // top, a positive b past the bottom.
    if (__builtin_sub_overflow(a, b, &difference)) return b < 0 ? INT64_MAX : INT64_MIN;
    return difference;
}

// Texts of the march kinds: while staying, while waiting for the server, on completion; null
// is the empty text.
struct KindTexts {
    const char* staying;
    const char* waiting;
    const char* complete;
};

// Indexed by march kind, 0 to 12, so the rows must keep their order and a new kind goes at the
// end.
const KindTexts kKindTexts[] = {
    {"harvesting", "harvesting", "harvest_end"},
    {"wait_attack_lair", "wait_attack_lair", "troop_return"},
    {"combating", "combating", "troop_return"},
    {nullptr, "waiting", "troop_return"},
    {"scouting", "scouting", "scout_complete"},
    {nullptr, "waiting", "map_occupied_success"},
    {"return_to_city", "return_to_city", "troop_return"},
    {nullptr, "waiting", "map_occupied_success"},
    {nullptr, "waiting", "rally_point_reachd"},
    {nullptr, "waiting", "conquest_wonder"},
    {nullptr, "waiting", "troop_arrive_at_wonder"},
    {nullptr, "waiting", "troop_return"},
    {"combating", "combating", "troop_return"},
};

const KindTexts* kindTexts(int32_t kind)
{
    const auto count = static_cast<int32_t>(sizeof(kKindTexts) / sizeof(kKindTexts[0]));
    // Kinds such as -1 or 13 have no row; the callers turn the null into an empty text.
    return kind >= 0 && kind < count ? &kKindTexts[kind] : nullptr;
}

CCString* keyText(const char* key)
{
    return safeFormatString("%s", key != nullptr ? getString(key) : "");
}

// One axis of a move: from + (to - from) x elapsed / duration, the product in int64 as the
// server's clients compute it; a product past int64 is taken in double.
float along(int32_t from, int32_t to, int64_t elapsed, int64_t duration)
{
    // Widened before subtracting, since two int32 coordinates can lie further apart than an int32
    // holds.
    const int64_t span = static_cast<int64_t>(to) - from;
    int64_t product = 0;
    const float moved = __builtin_mul_overflow(span, elapsed, &product)
                            ? static_cast<float>(static_cast<double>(span) * static_cast<double>(elapsed))
                            : static_cast<float>(product);
    // From 10 to 30 with 2500 of 10000 ms gone, the span is 20 and the product 50000, so 5 is
    // added to 10 and the result is 15. The duration must not be 0; getCurrentPosition returns
    // early for that.
    return moved / static_cast<float>(duration) + static_cast<float>(from);
}

}  // namespace

bool PendingOrderTroopMarch::readCompletedDetails(MISocketBuffer* buffer)
{
    m_marchKind = buffer->readInt32();
    if (!ModelRead::intact(buffer)) return false;
    Player* owner = Player::createSummary(buffer);
    if (owner == nullptr) return false;
    setOwner(owner);
    owner->release();
    // The troops wait in a scratch player until the notices after them have been read.
    Player* returning = Player::create();
    bool read = returning->readTroops(buffer);
    if (read) read = NoticeGroup::create()->readFromBuffer(buffer) && ModelRead::intact(buffer);
    // Merging changes a player outside the scratch order and is not undone by a failed read, so it
    // waits until troops and notices have both been read.
    if (read) {
        Player* current = Player::sharedPlayer();
        // When the summary carries the current player's id, the troops go to the shared player
        // instead of the order's own owner object.
        Player* target = current->getPlayerId() == m_owner->getPlayerId() ? current : m_owner;
        target->mergeTroops(returning->getTroops());
    }
    returning->release();
    return read;
}

void PendingOrderTroopMarch::copyDetails(const PendingOrder* order)
{
    // copyFrom has already matched the classes, so the cast holds. A field added to the march must
    // be copied here too, or the in-place readers would lose it on the way back from their clone.
    const auto* march = static_cast<const PendingOrderTroopMarch*>(order);
    setOwner(march->m_owner);
    m_sourceX = march->m_sourceX;
    m_sourceY = march->m_sourceY;
    m_targetX = march->m_targetX;
    m_targetY = march->m_targetY;
    setTroop(march->m_troop);
    m_marchKind = march->m_marchKind;
    m_rallyDuration = march->m_rallyDuration;
    m_moveDuration = march->m_moveDuration;
    m_stayDuration = march->m_stayDuration;
    m_returnDuration = march->m_returnDuration;
    m_stage = march->m_stage;
    m_load = march->m_load;
    m_lastPhase = march->m_lastPhase;
    m_shownPhase = march->m_shownPhase;
    m_routePhase = march->m_routePhase;
}

int32_t PendingOrderTroopMarch::getPhase() const
{
    // In 64 bits: a 32-bit count of milliseconds turns negative after 24.8 days.
    const int64_t elapsed = getElapsedTime();
    const int64_t moved = addCapped(m_rallyDuration, m_moveDuration);
    const int64_t stayed = addCapped(moved, m_stayDuration);
    // With rally 10000, move 20000, stay 30000 and return 20000, the bounds are 10000, 30000,
    // 60000 and 80000. An elapsed time of 5000 is phase 0, 25000 is 1, 45000 is 3 once the stage
    // allows it, 70000 is 4 and 80000 is 5.
    if (elapsed < m_rallyDuration) return 0;
    if (elapsed < moved) return 1;
    // However much time passes, a march that has finished its move waits in phase 2 until m_stage
    // reaches 2.
    if (m_stage < 2) return 2;
    if (elapsed < stayed) return 3;
    if (elapsed < addCapped(stayed, m_returnDuration)) return 4;
    // The elapsed time cannot exceed the order's duration, so this needs a duration at least as
    // long as the four legs together.
    return 5;
}

int64_t PendingOrderTroopMarch::getRallyRemainingTime() const
{
    return getPhase() == 0 ? subCapped(m_rallyDuration, getElapsedTime()) : 0;
}

int64_t PendingOrderTroopMarch::getMoveElapsedTime() const
{
    const int32_t phase = getPhase();
    if (phase == 0) return 0;
    // With a rally of 10000 and 25000 elapsed, the move has run 15000. In later phases it counts
    // as complete.
    return phase == 1 ? subCapped(getElapsedTime(), m_rallyDuration) : m_moveDuration;
}

int64_t PendingOrderTroopMarch::getMoveRemainingTime() const
{
    const int32_t phase = getPhase();
    if (phase == 0) return m_moveDuration;
    return phase == 1 ? subCapped(addCapped(m_rallyDuration, m_moveDuration), getElapsedTime()) : 0;
}

int64_t PendingOrderTroopMarch::getStayElapsedTime() const
{
    const int32_t phase = getPhase();
    if (phase <= 1) return 0;
    return phase == 3 ? subCapped(getElapsedTime(), addCapped(m_rallyDuration, m_moveDuration)) : m_stayDuration;
}

int64_t PendingOrderTroopMarch::getStayRemainingTime() const
{
    const int32_t phase = getPhase();
    if (phase <= 1) return m_stayDuration;
    // In phase 2 this is 0 while getStayElapsedTime gives the whole stay, so the two still add up
    // to the stay duration.
    if (phase != 3) return 0;
    return subCapped(addCapped(addCapped(m_rallyDuration, m_moveDuration), m_stayDuration), getElapsedTime());
}

int64_t PendingOrderTroopMarch::getReturnElapsedTime() const
{
    // Phase 5 gives 0 as well; getCurrentPosition does not ask then but uses getHome.
    if (getPhase() != 4) return 0;
    return subCapped(getElapsedTime(), addCapped(addCapped(m_rallyDuration, m_moveDuration), m_stayDuration));
}

int64_t PendingOrderTroopMarch::getReturnRemainingTime() const
{
    const int32_t phase = getPhase();
    if (phase == 5) return 0;
    if (phase != 4) return m_returnDuration;
    const int64_t total = addCapped(addCapped(addCapped(m_rallyDuration, m_moveDuration), m_stayDuration), m_returnDuration);
    return subCapped(total, getElapsedTime());
}

CCPoint PendingOrderTroopMarch::getHome() const
{
    // The source stands in only when there is no owner; otherwise a march goes home to the owner's
    // city, even if it set out from elsewhere.
    if (m_owner == nullptr) return CCPoint(static_cast<float>(m_sourceX), static_cast<float>(m_sourceY));
    return CCPoint(static_cast<float>(m_owner->getCityX()), static_cast<float>(m_owner->getCityY()));
}

CCPoint PendingOrderTroopMarch::getCurrentPosition() const
{
    const CCPoint source(static_cast<float>(m_sourceX), static_cast<float>(m_sourceY));
    const CCPoint target(static_cast<float>(m_targetX), static_cast<float>(m_targetY));
    switch (getPhase()) {
        case 0:
            return source;
        case 1: {
            // Keeps a zero duration out of the division in along; a move without length is already
            // at its target.
            if (m_moveDuration <= 0) return target;
            // The phase is computed again inside. Should the move end between the two calls, this
            // is the full move duration, which still lands on the target.
            const int64_t elapsed = getMoveElapsedTime();
            return CCPoint(along(m_sourceX, m_targetX, elapsed, m_moveDuration),
                           along(m_sourceY, m_targetY, elapsed, m_moveDuration));
        }
        case 2:
        case 3:
            return target;
        case 4: {
            if (m_returnDuration <= 0) return getHome();
            const int64_t elapsed = getReturnElapsedTime();
            const int32_t homeX = m_owner != nullptr ? m_owner->getCityX() : m_sourceX;
            const int32_t homeY = m_owner != nullptr ? m_owner->getCityY() : m_sourceY;
            return CCPoint(along(m_targetX, homeX, elapsed, m_returnDuration),
                           along(m_targetY, homeY, elapsed, m_returnDuration));
        }
        default:
            return getHome();
    }
}

float PendingOrderTroopMarch::getDirectionAngle(float scaleX) const
{
    double dx = 0;
    double dy = 0;
    // Up to phase 1 the march faces its target; from phase 2 on, waiting and staying included, it
    // faces home.
    if (getPhase() <= 1) {
        dx = static_cast<double>(m_targetX) - m_sourceX;
        dy = static_cast<double>(m_targetY) - m_sourceY;
    } else {
        const CCPoint home = getHome();
        dx = static_cast<double>(home.x) - m_targetX;
        dy = static_cast<double>(home.y) - m_targetY;
    }
    // The factor turns radians into degrees. scaleX stretches only the horizontal part: dx 1 and
    // dy 1 give 45 at scale 1 and about 26.6 at scale 2.
    return static_cast<float>(std::atan2(dy, static_cast<double>(scaleX) * dx) * 57.295780181884766);
}

CCString* PendingOrderTroopMarch::getTroopIconName() const
{
    // A march without a troop, such as a scout, shows the scout animation.
    if (m_troop != nullptr) return m_troop->getAnimation();
    return TroopCache::sharedTroopCache()->getScoutAnimation();
}

CCString* PendingOrderTroopMarch::getName() const
{
    const int32_t phase = getPhase();
    // Kind 6 reads as a return in any phase, so this test comes before the table lookup.
    if (m_marchKind == 6 || phase >= 4) return keyText("return_to_city");
    const KindTexts* texts = kindTexts(m_marchKind);
    if (phase == 3) return keyText(texts != nullptr ? texts->staying : nullptr);
    if (phase == 2) return keyText(texts != nullptr ? texts->waiting : nullptr);
    const char* leg = getString(phase == 1 ? "move_to" : "rally");
    // A target of -1 on both axes means the wonder, which is named instead of printing
    // coordinates.
    if (m_targetX == -1 && m_targetY == -1) return safeFormatString("%s(%s)", leg, getString("wonder"));
    return safeFormatString("%s(%d,%d)", leg, m_targetX, m_targetY);
}

CCString* PendingOrderTroopMarch::getRemainingTimeText() const
{
    // Only kinds 0 and 1 show a clock for the stay; the others show nothing in phases 2 and 3.
    const bool timedStay = m_marchKind == 0 || m_marchKind == 1;
    switch (getPhase()) {
        case 0:
            return timeText(getRallyRemainingTime());
        case 1:
            return timeText(getMoveRemainingTime());
        case 2:
            // The server has not said how long the stay lasts yet.
            return safeFormatString("%s", timedStay ? "??:??:??" : "");
        case 3:
            return timedStay ? timeText(getStayRemainingTime()) : safeFormatString("");
        default:
            // Phases 4 and 5 count down to the order's own end time rather than to the sum of the
            // legs.
            return timeText(getRemainingTime());
    }
}

CCString* PendingOrderTroopMarch::getCompleteText() const
{
    const KindTexts* texts = kindTexts(m_marchKind);
    return keyText(texts != nullptr ? texts->complete : nullptr);
}

// Replaces the base rule entirely: alliance, earlier requests and free time play no part. It is
// true only on the way out or back, and false while rallying, waiting, staying or finished.
bool PendingOrderTroopMarch::cannotAskForHelp() const
{
    const int32_t phase = getPhase();
    return phase == 1 || phase == 4;
}
