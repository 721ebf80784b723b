// Start-up of the client: from the start of the executable to the first frame of its start
// screen, and to the city against our local server, each beside the bare engine's start to its
// first frame on the same virtual display in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/linux/AppRoad.h"

namespace {

using app_process::AppRoad;
using app_process::Clock;
using app_process::Process;
using std::chrono::seconds;

double s_bareSeconds = 0;

AppRoad& road()
{
    static AppRoad shared(BRENNMAR_EXECUTABLE, BRENNMAR_SERVER_EXECUTABLE, BRENNMAR_SAMPLE_RESOURCES);
    static const std::string failure = shared.toolsPresent() ? shared.setUp() : "Xvfb or xdotool is missing";
    static_cast<void>(failure);
    return shared;
}

bool roadReady(benchmark::State& state)
{
    AppRoad& shared = road();
    if (shared.displayName.empty()) {
        state.SkipWithError("no virtual display or local server");
        return false;
    }
    return true;
}

// A run that ends in an error shows no counters in the report: they go to the output first.
void printCounters(const benchmark::State& state, const char* name)
{
    std::printf("%s counters:", name);
    for (const auto& [counter, value] : state.counters) std::printf(" %s=%.3f", counter.c_str(), value.value);
    std::printf("\n");
    std::fflush(stdout);
}

void skip(benchmark::State& state, const char* name, const char* message)
{
    printCounters(state, name);
    state.SkipWithError(message);
}

// The figure in the message, so a failed budget says by how much. Budgets hold in release builds only.
[[maybe_unused]] void failBudget(benchmark::State& state, const char* name, const char* what, double figure,
                                 const char* budget)
{
    char message[160];
    std::snprintf(message, sizeof message, "%s %.2f%s", what, figure, budget);
    skip(state, name, message);
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The client's phase lines ("startup phase: NAME at SECONDS", seconds of the monotonic clock, as
// the bench's own clock) as seconds after the process was started; the first line of a name only.
struct PhaseTime
{
    std::string name;
    double seconds;
};

std::vector<PhaseTime> phasesOf(const std::string& out, Clock::time_point start)
{
    constexpr const char* kPhase = "startup phase: ";
    const double origin = std::chrono::duration<double>(start.time_since_epoch()).count();
    std::vector<PhaseTime> phases;
    for (size_t at = out.find(kPhase); at != std::string::npos; at = out.find(kPhase, at + 1)) {
        const size_t nameStart = at + std::char_traits<char>::length(kPhase);
        const size_t lineEnd = out.find('\n', nameStart);
        const size_t timeAt = out.rfind(" at ", lineEnd);
        if (lineEnd == std::string::npos || timeAt == std::string::npos || timeAt < nameStart) continue;
        std::string name = out.substr(nameStart, timeAt - nameStart);
        bool seen = false;
        for (const PhaseTime& phase : phases) seen = seen || phase.name == name;
        if (!seen) phases.push_back({std::move(name), std::strtod(out.c_str() + timeAt + 4, nullptr) - origin});
    }
    return phases;
}

// The client's pacing lines ("startup pacing: NAME SECONDS"): the time the screens' own pace
// takes on the road, work done one unit a frame and replies waiting for the pump.
std::vector<PhaseTime> pacingOf(const std::string& out)
{
    constexpr const char* kPacing = "startup pacing: ";
    std::vector<PhaseTime> paces;
    for (size_t at = out.find(kPacing); at != std::string::npos; at = out.find(kPacing, at + 1)) {
        const size_t nameStart = at + std::char_traits<char>::length(kPacing);
        const size_t lineEnd = out.find('\n', nameStart);
        const size_t valueAt = out.rfind(' ', lineEnd);
        if (lineEnd == std::string::npos || valueAt == std::string::npos || valueAt < nameStart) continue;
        paces.push_back({out.substr(nameStart, valueAt - nameStart), std::strtod(out.c_str() + valueAt + 1, nullptr)});
    }
    return paces;
}

// The client's line with the longest frame of its own work on the road ("startup longest frame:
// SECONDS", from one present to the next less the waits for the refresh); negative when missing.
constexpr const char* kLongestFrame = "startup longest frame: ";

double longestFrameOf(const std::string& out)
{
    const size_t at = out.find(kLongestFrame);
    if (at == std::string::npos || out.find('\n', at) == std::string::npos) return -1;
    return std::strtod(out.c_str() + at + std::char_traits<char>::length(kLongestFrame), nullptr);
}

// The pacing summed by name over the timed starts; prints the mean of each and returns the mean total.
class Pacing
{
public:
    void add(const std::vector<PhaseTime>& paces)
    {
        ++m_runs;
        for (const PhaseTime& pace : paces) {
            PhaseTime* row = nullptr;
            for (PhaseTime& existing : m_rows) row = existing.name == pace.name ? &existing : row;
            if (row == nullptr) row = &m_rows.emplace_back(PhaseTime{pace.name, 0});
            row->seconds += pace.seconds;
        }
    }

    double print() const
    {
        if (m_runs == 0) return 0;
        double total = 0;
        std::printf("%-52s %9s %9s\n", "the screens' pace on the road (mean of the starts)", "", "takes");
        for (const PhaseTime& row : m_rows) {
            const double mean = row.seconds / m_runs;
            std::printf("%-52s %9s %6.0f ms\n", row.name.c_str(), "", mean * 1e3);
            total += mean;
        }
        std::printf("%-52s %9s %6.0f ms\n\n", "the pacing", "", total * 1e3);
        return total;
    }

private:
    std::vector<PhaseTime> m_rows;
    int m_runs = 0;
};

// The steps of the road averaged over the timed starts, in the order of their ends. An animation
// the screens play runs from its "animation begin: " phase to its "animation end: " one; other
// steps (a press, a reply) may land while it runs, so the animations' share is the time covered
// by any of them.
class Breakdown
{
public:
    void add(const std::vector<PhaseTime>& phases)
    {
        ++m_runs;
        for (const PhaseTime& phase : phases) {
            Row* row = nullptr;
            for (Row& existing : m_rows) row = existing.name == phase.name ? &existing : row;
            if (row == nullptr) row = &m_rows.emplace_back(Row{phase.name, 0, 0});
            row->total += phase.seconds;
            ++row->count;
        }
    }

    // Prints the table; the mean seconds of the animations and of all other steps up to the last phase.
    std::pair<double, double> print() const
    {
        std::vector<Row> rows = m_rows;
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.mean() < b.mean(); });
        std::printf("\n%-52s %9s %9s\n", "step of the road to the city (mean of the starts)", "ends at", "takes");
        double previous = 0;
        std::vector<std::pair<double, double>> running;
        for (const Row& end : rows) {
            if (end.name.rfind(kAnimationEnd, 0) != 0) continue;
            const std::string begin = kAnimationBegin + end.name.substr(std::char_traits<char>::length(kAnimationEnd));
            for (const Row& row : rows) {
                if (row.name == begin && row.mean() <= end.mean()) running.emplace_back(row.mean(), end.mean());
            }
        }
        std::sort(running.begin(), running.end());
        double animations = 0;
        double covered = 0;
        for (const auto& [from, to] : running) {
            animations += std::max(0.0, to - std::max(from, covered));
            covered = std::max(covered, to);
        }
        for (const Row& row : rows) {
            const double step = row.mean() - previous;
            std::printf("%-52s %6.0f ms %6.0f ms%s\n", row.name.c_str(), row.mean() * 1e3, step * 1e3,
                        row.count == m_runs ? "" : "  (not in every start)");
            previous = row.mean();
        }
        std::printf("%-52s %9s %6.0f ms\n%-52s %9s %6.0f ms\n\n", "the screens' animations", "", animations * 1e3,
                    "the rest (process, engine, game, local server)", "", (previous - animations) * 1e3);
        return {animations, previous - animations};
    }

private:
    static constexpr const char* kAnimationBegin = "animation begin: ";
    static constexpr const char* kAnimationEnd = "animation end: ";
    struct Row
    {
        std::string name;
        double total;
        int count;
        double mean() const { return count > 0 ? total / count : 0; }
    };
    std::vector<Row> m_rows;
    int m_runs = 0;
};

void end(Process& process)
{
    process.signal(SIGTERM);
    process.wait(seconds(60));
}

// A new player each time: the client's own folders go. What other programs keep below the same
// folders stays, as on a player's machine: the GL driver's compiled shaders above all.
void forgetThePlayer()
{
    std::error_code error;
    for (const char* kind : {"data", "config", "cache", "state"})
        std::filesystem::remove_all(road().xdg + kind + "/brennmar", error);
}

// One untimed walk to the city before the first timed start, so that every timed start finds
// the machine as a player's does after the game's first run (files read, shaders compiled).
void warmUp()
{
    static bool done = false;
    if (done) return;
    done = true;
    forgetThePlayer();
    std::unique_ptr<Process> client = road().startClient();
    if (client->waitForOutput(AppRoad::kStartEntered, seconds(120)) &&
        road().pressStartUntilLogin(*client, road().serverRequests(40002), seconds(120)))
        client->waitForOutput(AppRoad::kCityEntered, seconds(120));
    end(*client);
}

void BM_BareEngineFirstFrame(benchmark::State& state)
{
    if (!roadReady(state)) return;
    warmUp();
    int frames = 0;
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        Process engine(BARE_ENGINE_EXECUTABLE, {}, road().clientEnvironment(), road().workingFolder);
        const bool drawn = engine.waitForOutput("bare engine first frame", seconds(120));
        const double elapsed = secondsSince(start);
        state.SetIterationTime(elapsed);
        total += elapsed;
        end(engine);
        if (drawn) ++frames;
    }
    if (frames != static_cast<int>(state.iterations())) {
        state.SkipWithError("the bare engine drew no first frame");
        return;
    }
    s_bareSeconds = total / static_cast<double>(state.iterations());
    state.counters["s_per_start"] = s_bareSeconds;
}

void BM_StartScreenFirstFrame(benchmark::State& state)
{
    if (!roadReady(state)) return;
    warmUp();
    int screens = 0;
    double total = 0;
    for (auto _ : state) {
        forgetThePlayer();
        const auto start = Clock::now();
        std::unique_ptr<Process> client = road().startClient();
        const bool entered = client->waitForOutput(AppRoad::kStartEntered, seconds(120));
        const double elapsed = secondsSince(start);
        state.SetIterationTime(elapsed);
        total += elapsed;
        end(*client);
        if (entered) ++screens;
    }
    if (screens != static_cast<int>(state.iterations())) {
        state.SkipWithError("the start screen never entered");
        return;
    }
    const double perRun = total / static_cast<double>(state.iterations());
    state.counters["s_per_start"] = perRun;
    if (s_bareSeconds <= 0) {
        state.SkipWithError("no bare engine start in this run");
        return;
    }
    const double ratio = perRun / s_bareSeconds;
    state.counters["ratio_to_bare_engine"] = ratio;
#ifdef NDEBUG
    constexpr double kStartScreenRatioBudget = 1.5;
    if (ratio > kStartScreenRatioBudget)
        failBudget(state, "BM_StartScreenFirstFrame", "the start screen took", ratio,
                   " x the bare engine, more than 1.5 x");
#endif
}

void BM_CityFromStart(benchmark::State& state)
{
    if (!roadReady(state)) return;
    warmUp();
    int cities = 0;
    double total = 0;
    Breakdown breakdown;
    Pacing pacing;
    std::vector<double> longestFrames;
    for (auto _ : state) {
        forgetThePlayer();
        const auto start = Clock::now();
        std::unique_ptr<Process> client = road().startClient();
        const bool entered = client->waitForOutput(AppRoad::kStartEntered, seconds(120)) &&
                             road().pressStartUntilLogin(*client, road().serverRequests(40002), seconds(120)) &&
                             client->waitForOutput(AppRoad::kCityEntered, seconds(120));
        const double elapsed = secondsSince(start);
        state.SetIterationTime(elapsed);
        total += elapsed;
        // The city is built in a frame after the line above: the longest frame comes once it is presented.
        const bool built = entered && client->waitForOutput(kLongestFrame, seconds(60)) &&
                           client->waitForOutputAfter(client->out.find(kLongestFrame), "\n", seconds(10));
        end(*client);
        breakdown.add(phasesOf(client->out, start));
        pacing.add(pacingOf(client->out));
        if (built) longestFrames.push_back(longestFrameOf(client->out));
        if (entered) ++cities;
    }
    const auto [animations, rest] = breakdown.print();
    const double paced = pacing.print();
    std::printf("%-52s", "the longest frame of the game's own work, each start");
    for (const double frame : longestFrames) std::printf(" %.1f ms", frame * 1e3);
    std::printf("\n\n");
    state.counters["s_animations"] = animations;
    state.counters["s_rest"] = rest;
    state.counters["s_pacing"] = paced;
    const double perRun = total / static_cast<double>(state.iterations());
    state.counters["s_to_city"] = perRun;
    if (cities != static_cast<int>(state.iterations())) {
        skip(state, "BM_CityFromStart", "the city never entered");
        return;
    }
    // The worst start: each start's figure is a maximum already, and a dropped frame is seen in any.
    const double longestFrame =
        longestFrames.empty() ? -1 : *std::max_element(longestFrames.begin(), longestFrames.end());
    state.counters["s_longest_frame"] = longestFrame;
    if (longestFrames.size() != static_cast<size_t>(state.iterations()) ||
        std::any_of(longestFrames.begin(), longestFrames.end(), [](double frame) { return frame <= 0; })) {
        skip(state, "BM_CityFromStart", "a start logged no longest frame of the road");
        return;
    }
#ifdef NDEBUG
    // Two frames at 60 Hz: a longer one drops more than one frame of the fades and slides.
    constexpr double kLongestFrameBudget = 0.033;
    if (longestFrame > kLongestFrameBudget) {
        failBudget(state, "BM_CityFromStart", "the longest frame of the game's own work on the road took",
                   longestFrame * 1e3, " ms, more than 33 ms");
        return;
    }
#endif
    if (s_bareSeconds <= 0) {
        skip(state, "BM_CityFromStart", "no bare engine start in this run");
        return;
    }
    state.counters["s_bare_engine"] = s_bareSeconds;
    state.counters["ratio_to_bare_engine"] = perRun / s_bareSeconds;
    // The screens' animations and their pace (work one unit a frame, replies waiting for the
    // pump) take what the screens say they take, and the bare engine's start is not the game's:
    // the budget is for what remains.
    const double gameShare = rest - paced - s_bareSeconds;
    state.counters["s_game_share"] = gameShare;
#ifdef NDEBUG
    constexpr double kGameShareBudget = 0.3;
    if (gameShare > kGameShareBudget)
        failBudget(state, "BM_CityFromStart", "the game's own share of the road to the city took", gameShare,
                   " s, more than 0.3 s");
#endif
}

}  // namespace

// Fixed iterations: each is a whole start of a process; the bare engine runs first for the ratios.
BENCHMARK(BM_BareEngineFirstFrame)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartScreenFirstFrame)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CityFromStart)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
