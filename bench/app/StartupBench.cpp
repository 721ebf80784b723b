// Start-up of the client: from the start of the executable to the first frame of its start
// screen, and to the city against our local server, each beside the bare engine's start to its
// first frame on the same virtual display in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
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

// The figure in the message, so a failed budget says by how much. Budgets hold in release builds only.
[[maybe_unused]] void failBudget(benchmark::State& state, const char* what, double figure, const char* budget)
{
    char message[160];
    std::snprintf(message, sizeof message, "%s %.2f%s", what, figure, budget);
    state.SkipWithError(message);
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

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
        failBudget(state, "the start screen took", ratio, " x the bare engine, more than 1.5 x");
#endif
}

void BM_CityFromStart(benchmark::State& state)
{
    if (!roadReady(state)) return;
    warmUp();
    int cities = 0;
    double total = 0;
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
        end(*client);
        if (entered) ++cities;
    }
    if (cities != static_cast<int>(state.iterations())) {
        state.SkipWithError("the city never entered");
        return;
    }
    const double perRun = total / static_cast<double>(state.iterations());
    state.counters["s_to_city"] = perRun;
    if (s_bareSeconds > 0) state.counters["ratio_to_bare_engine"] = perRun / s_bareSeconds;
#ifdef NDEBUG
    constexpr double kCitySecondsBudget = 2.0;
    if (perRun > kCitySecondsBudget) failBudget(state, "the city took", perRun, " s, more than 2 s");
#endif
}

}  // namespace

// Fixed iterations: each is a whole start of a process; the bare engine runs first for the ratios.
BENCHMARK(BM_BareEngineFirstFrame)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartScreenFirstFrame)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CityFromStart)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
