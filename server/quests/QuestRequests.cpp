// The quests and events: each quest group at one quest at a time, claimed once its target is
// reached; a gold card bought pays its reward once a day for its days; notes are read, never paid.
#include <algorithm>
#include <climits>

#include "orders/ServerOrders.h"
#include "protocol/MessageIds.h"
#include "quests/QuestCatalogue.h"
#include "quests/QuestProgress.h"
#include "quests/QuestRewards.h"
#include "quests/QuestStatus.h"
#include "service/GameService.h"
#include "service/PayloadReader.h"
#include "service/RequestTable.h"
#include "service/ServerDay.h"
#include "wire/WireFields.h"

namespace {

constexpr int64_t kDayMillis = 86400000;
// One group's current quest as measured for a single request. `quest` points into the catalogue,
// so a standing must not outlive it.
struct Standing
{
    int32_t group = 0;
    const QuestCatalogue::Quest* quest = nullptr;
    int64_t progress = 0;
    bool done = false;
};

// The current quest of every group not yet through, done ones first.
std::vector<Standing> standings(const QuestCatalogue& catalogue, const ServerPlayer& player)
{
    std::vector<Standing> list;
    for (const QuestCatalogue::Group& group : catalogue.groups()) {
        const auto stage = player.quests.stages.find(group.type);
        // The stage is an index into the group's quests: no entry means the first quest, and a
        // negative one is raised to 0 before the cast, which would otherwise turn it into a huge
        // index.
        const size_t index = stage != player.quests.stages.end() ? static_cast<size_t>(std::max(stage->second, 0)) : 0;
        // A stage equal to the number of quests means the group is through, so it gets no standing
        // at all.
        if (index >= group.quests.size()) continue;
        Standing standing;
        standing.group = group.type;
        standing.quest = &group.quests[index];
        standing.progress = QuestProgress::of(player, catalogue, group.type, *standing.quest);
        const int64_t target = QuestCatalogue::targetIsSubParam(standing.quest->type) ? standing.quest->subParam
                                                                                      : standing.quest->param;
        standing.done = standing.progress >= target;
        list.push_back(standing);
    }
    // The partition is stable, so done and open quests each keep the catalogue's order;
    // `writeStatusOf` relies on this when it takes the front as the main quest.
    std::stable_partition(list.begin(), list.end(), [](const Standing& s) { return s.done; });
    return list;
}

void writeQuest(WireFields& w, const Standing& s)
{
    w.int32(s.group).int32(s.quest->id).int32(s.done ? 1 : 0).int64(s.progress);
}

void writeQuestList(WireFields& w, const std::vector<Standing>& list)
{
    w.int32(static_cast<int32_t>(list.size()));
    for (const Standing& s : list) writeQuest(w, s);
}

// The main quest (the first done one, else the first open one) and the count of done ones.
void writeStatusOf(WireFields& w, const std::vector<Standing>& list)
{
    // The leading 0 or 1 tells whether a quest follows, so with every group through only two zeros
    // are written.
    if (list.empty()) {
        w.int32(0);
    } else {
        writeQuest(w.int32(1), list.front());
    }
    w.int32(static_cast<int32_t>(std::count_if(list.begin(), list.end(), [](const Standing& s) { return s.done; })));
}

WireBytes questQuery(RequestContext& c)
{
    WireFields w;
    writeQuestList(w, standings(c.service.quests(), c.player()));
    return replyPayload(w);
}

// Claims the current quest of one group. The standings are worked out afresh from the player, so
// the request only names the group and cannot assert that its quest is done.
WireBytes questComplete(RequestContext& c)
{
    const int32_t groupType = c.in.int32();
    const int32_t refreshList = c.in.int32();
    if (!c.in.ok()) return {};
    const QuestCatalogue& catalogue = c.service.quests();
    ServerPlayer& player = c.player();
    std::vector<Standing> list = standings(catalogue, player);
    const auto claimed = std::find_if(list.begin(), list.end(), [groupType](const Standing& s) { return s.group == groupType; });
    // Missing covers both an unknown group and one already through, since neither has a standing.
    if (claimed == list.end()) return errorPayload(MessageError::kMissing, {});
    WireFields w;
    // The refusal still carries the present status, and the list if asked for, with no rewards in
    // front.
    if (!claimed->done) {
        writeStatusOf(w, list);
        if (refreshList != 0) writeQuestList(w, list);
        return errorPayload(MessageError::kNotEnough, w);
    }
    // Paying comes first because `claimed` points into `list`, which is replaced below, and
    // because the reply starts with the rewards.
    QuestRewards::pay(w, player, claimed->quest->rewards, catalogue.gear());
    // A group without an entry starts from 0 here, so its first claim stores 1, the index of its
    // second quest.
    const int32_t next = ++player.quests.stages[groupType];
    const QuestCatalogue::Group* group = catalogue.group(groupType);
    // The new start has to be noted before the standings are taken again, or deeds spent on the
    // claimed quest would count toward the next one. In a group of three quests, the third claim
    // makes `next` 3, which is past the end, so null is passed.
    QuestProgress::begin(player, groupType,
                         group != nullptr && static_cast<size_t>(next) < group->quests.size() ? &group->quests[next] : nullptr);
    // Measured again since the rewards themselves may move other groups, for example a piece of
    // gear or a new stage.
    list = standings(catalogue, player);
    writeStatusOf(w, list);
    if (refreshList != 0) writeQuestList(w, list);
    return replyPayload(w);
}

// A gold card as the player holds it today; the defaults describe a card that was not bought.
// `event` points into the catalogue.
struct CardState
{
    const QuestCatalogue::Event* event = nullptr;
    bool claimable = false;
    int32_t days = 0;
    int32_t totalDays = 0;
};

std::vector<CardState> cardStates(const QuestCatalogue& catalogue, const ServerPlayer& player, int64_t now)
{
    std::vector<CardState> list;
    for (const QuestCatalogue::Event& event : catalogue.events()) {
        // Notes are the client's own entries.
        if (event.type != 0) continue;
        CardState state;
        state.event = &event;
        // A card is sold for real money only, which this server takes none of: one not bought
        // pays nothing and counts no days.
        const auto found = player.quests.cards.find(event.id);
        if (found != player.quests.cards.end()) {
            // Only whole days count: a duration of 216000000 ms is two and a half days and gives
            // 2.
            state.totalDays = static_cast<int32_t>(std::clamp<int64_t>(event.duration / kDayMillis, 0, INT32_MAX));
            state.days = found->second.days;
            // Two conditions must hold: paid days remain, and the day of the last payment is over.
            // At 30 of 30 days the card stays listed but can no longer be claimed.
            state.claimable = state.days < state.totalDays && ServerDay::isLater(now, found->second.lastDay);
        }
        list.push_back(state);
    }
    std::stable_partition(list.begin(), list.end(), [](const CardState& s) { return s.claimable; });
    return list;
}

void writeEventList(WireFields& w, const std::vector<CardState>& list)
{
    w.int32(static_cast<int32_t>(list.size()));
    // An unbought card is written too, with zeros for its flag and both day counts.
    for (const CardState& s : list) w.int32(s.event->id).int32(s.claimable ? 1 : 0).int64(s.days).int64(s.totalDays).int64(0);
}

// The count of events to claim and whether there is one.
void writeEventStatus(WireFields& w, const std::vector<CardState>& list)
{
    const auto open = static_cast<int32_t>(std::count_if(list.begin(), list.end(), [](const CardState& s) { return s.claimable; }));
    w.int32(open).int32(open > 0 ? 1 : 0);
}

WireBytes eventQuery(RequestContext& c)
{
    WireFields w;
    writeEventList(w, cardStates(c.service.quests(), c.player(), c.now));
    return replyPayload(w);
}

WireBytes eventReward(RequestContext& c)
{
    const int32_t id = c.in.int32();
    if (!c.in.ok()) return {};
    const QuestCatalogue& catalogue = c.service.quests();
    // Only an id absent from the catalogue is missing; a note passes this test, has no card state,
    // and is refused below as not enough.
    if (catalogue.event(id) == nullptr) return errorPayload(MessageError::kMissing, {});
    ServerPlayer& player = c.player();
    std::vector<CardState> list = cardStates(catalogue, player, c.now);
    const auto claimed = std::find_if(list.begin(), list.end(), [id](const CardState& s) { return s.event->id == id; });
    WireFields w;
    if (claimed == list.end() || !claimed->claimable) {
        writeEventStatus(w, list);
        writeEventList(w, list);
        return errorPayload(MessageError::kNotEnough, w);
    }
    QuestRewards::pay(w, player, claimed->event->rewards, catalogue.gear());
    // `at` finds its entry because a card is claimable only if the player holds one, and paying
    // does not touch the cards.
    ServerQuestPlayer::Card& card = player.quests.cards.at(id);
    ++card.days;
    // The day is stored along with the raised count before the states are taken again, so the
    // reply already shows the card as claimed.
    card.lastDay = ServerDay::of(c.now);
    list = cardStates(catalogue, player, c.now);
    writeEventStatus(w, list);
    writeEventList(w, list);
    return replyPayload(w);
}

}  // namespace

void writeQuestStatus(WireFields& out, const QuestCatalogue& catalogue, const ServerPlayer& player)
{
    writeStatusOf(out, standings(catalogue, player));
}

void writeQuestAndEventStatus(WireFields& out, const QuestCatalogue& catalogue, const ServerPlayer& player, int64_t now)
{
    writeQuestStatus(out, catalogue, player);
    writeEventStatus(out, cardStates(catalogue, player, now));
}

void addQuestRequests(RequestTable& table)
{
    using Access = RequestTable::Access;
    // The last argument is true for the two claims, which change the player, and false for the two
    // queries, which only read.
    table.add(MessageId::kQuestQuery, questQuery, Access::Player, false);
    table.add(MessageId::kQuestComplete, questComplete, Access::Player, true);
    table.add(MessageId::kEventQuery, eventQuery, Access::Player, false);
    table.add(MessageId::kEventReward, eventReward, Access::Player, true);
}
