// Loading data files through their caches, beside a bare TinyXML parse of the same bytes in the
// same run: milliseconds per file and the ratio of the two.
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/CCArray.h"
#include "core/CCDictionary.h"
#include "core/CCFileUtils.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "framework/PlatformParamCache.h"

namespace {

// Used twice, to generate the string table and as the least count the string cache must hold
// afterwards, so the two can't drift apart.
constexpr int kGeneratedStrings = 4000;

// Reads in binary mode so the bytes match the disk exactly. A file that cannot be opened gives an
// empty string and no error, which shows up later as a parse or load without records.
std::string readWhole(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// A resource root holding the sample bundle's files and a generated string table of a few
// thousand entries, in a temporary folder removed at exit.
class BenchBundle
{
public:
    BenchBundle()
    {
        // A writable array, since mkdtemp replaces the X's in place.
        char pattern[] = "/tmp/brennmar-bench-XXXXXX";
        // The slash at the end lets file names be appended directly everywhere else.
        m_root = std::string(mkdtemp(pattern)) + "/";
        for (const char* name : {"platform_params.xml", "gamedata.xml"})
            write(name, readWhole(std::string(BRENNMAR_SAMPLE_RESOURCES) + name));
        std::string strings = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<strings>\n";
        for (int i = 0; i < kGeneratedStrings; ++i) {
            // Each key is distinct, as in key_0 to key_3999, so entries don't replace each other
            // and the count can reach kGeneratedStrings. The %d stays in the text as written.
            strings += "  <string name=\"key_" + std::to_string(i) + "\">Text " + std::to_string(i) +
                       " of the table, %d left (剩余%d)</string>\n";
        }
        for (int i = 0; i < 20; ++i) strings += "  <tip>Tip number " + std::to_string(i) + "</tip>\n";
        write("stringsRes.xml", strings + "</strings>\n");
        // The environment is set before the shared file utils are purged, so whatever the next
        // instance reads from it already points into this folder.
        setenv("BRENNMAR_RESOURCES", m_root.c_str(), 1);
        setenv("XDG_DATA_HOME", (m_root + "data").c_str(), 1);
        CCFileUtils::purgeFileUtils();
        // Replaces the whole search path list with the writable path alone.
        CCFileUtils::sharedFileUtils()->setSearchPaths({CCFileUtils::sharedFileUtils()->getWritablePath()});
    }
    ~BenchBundle() { std::filesystem::remove_all(m_root); }

    std::string bytes(const char* name) const { return readWhole(m_root + name); }

private:
    void write(const char* name, const std::string& bytes) const
    {
        std::ofstream(m_root + name, std::ios::binary) << bytes;
    }

    std::string m_root;
};

const BenchBundle& bundle()
{
    // Built on the first call, with its files and environment, and destroyed at normal exit, which
    // removes the folder.
    static const BenchBundle instance;
    return instance;
}

// Nanoseconds per bare parse, by file, for the ratio of the cache runs that follow.
std::map<std::string, double>& bareNanos()
{
    static std::map<std::string, double> nanos;
    return nanos;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_BareParse(benchmark::State& state, const char* file)
{
    // Read before the clock starts, so the bare figure holds parsing and no disk access.
    const std::string bytes = bundle().bytes(file);
    int elements = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Declared inside the loop, so building and freeing the tree count towards each parse.
        TiXmlDocument document;
        document.Parse(bytes.c_str(), nullptr, TIXML_ENCODING_UTF8);
        const TiXmlElement* root = document.RootElement();
        // Starts from zero in each iteration, so after the loop it holds the last parse's count
        // and not a running total.
        elements = 0;
        for (const TiXmlElement* e = root != nullptr ? root->FirstChildElement() : nullptr; e != nullptr;
             e = e->NextSiblingElement())
            ++elements;
        // On the count, not the pointer: this library's read-write constraint can garble a pointer.
        benchmark::DoNotOptimize(elements);
    }
    const double perFile = secondsSince(start) / static_cast<double>(state.iterations());
    if (elements == 0) {
        state.SkipWithError("the bare parse found no records");
        return;
    }
    // The library may call this function several times while it settles on an iteration count;
    // each run overwrites the entry, so the last one stays. A parse of 0.002 s is stored as
    // 2,000,000.
    bareNanos()[file] = perFile * 1e9;
    state.counters["ms_per_file"] = perFile * 1e3;
}

// Loads the file through its cache; checks afterwards that every load succeeded and the cache
// holds the file's records.
template <typename Load, typename Records>
void runCache(benchmark::State& state, const char* file, Load load, Records records, int expected)
{
    // Called for its side effect: the folder and search path must exist before the first load,
    // even when a filter left out the bare parse.
    bundle();
    int failures = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Failures are only counted here and reported after the loop, which keeps the timed part
        // small.
        if (load() != 1) ++failures;
    }
    const double perFile = secondsSince(start) / static_cast<double>(state.iterations());
    if (failures != 0 || records() < expected) {
        state.SkipWithError("the cache did not load its records");
        return;
    }
    state.counters["ms_per_file"] = perFile * 1e3;
    // Found only if the bare parse of the same file ran earlier in this process.
    const auto bare = bareNanos().find(file);
    if (bare == bareNanos().end() || bare->second <= 0) {
        state.SkipWithError("no bare parse of the same file in this run");
        return;
    }
    // Both sides in nanoseconds: a load of 0.003 s against a bare 2,000,000 gives 1.5.
    state.counters["ratio_to_bare_parse"] = perFile * 1e9 / bare->second;
}

void BM_StringResCache(benchmark::State& state)
{
    StringResCache* cache = StringResCache::sharedStringResCache();
    runCache(
        state, "stringsRes.xml", [cache] { return cache->load(); },
        [cache] { return cache->getDictionary() != nullptr ? static_cast<int>(cache->getDictionary()->count()) : 0; },
        kGeneratedStrings);
    // The next run of this function begins with a new instance; within one run the same instance
    // is loaded again and again.
    StringResCache::purgeSharedStringResCache();
}

void BM_PlatformParamCache(benchmark::State& state)
{
    PlatformParamCache* cache = PlatformParamCache::sharedCache();
    runCache(
        state, "platform_params.xml", [cache] { return cache->load(); },
        [cache] { return cache->getParams() != nullptr ? static_cast<int>(cache->getParams()->count()) : 0; }, 3);
    PlatformParamCache::purgeSharedCache();
}

void BM_GameData(benchmark::State& state)
{
    GameData* data = GameData::sharedGameData();
    // Hero levels and email rewards are checked as one sum, at least five plus one.
    runCache(
        state, "gamedata.xml", [data] { return data->load(); },
        [data] { return data->getHeroLevelCount() + static_cast<int>(data->getBindEmailRewards()->count()); }, 5 + 1);
    GameData::purgeSharedGameData();
}

}  // namespace

// Benchmarks run in the order they are registered, so each bare parse must stand before the cache
// that divides by its time.
BENCHMARK_CAPTURE(BM_BareParse, stringsRes, "stringsRes.xml")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StringResCache)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BareParse, platform_params, "platform_params.xml")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlatformParamCache)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BareParse, gamedata, "gamedata.xml")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameData)->Unit(benchmark::kMicrosecond);
