// The whole data bundle through every registered cache, in the loading order, beside a bare
// TinyXML parse of the same files in the same run: once for the sample bundle, once for a bundle
// of a real game's size. The caches should cost at most twice the bare parse, and the full load
// of the large bundle less than 100 ms (checked in optimised builds).
#include <benchmark/benchmark.h>
#include <cxxabi.h>
#include <tinyxml.h>

#include <time.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "DataBundleGenerator.h"
#include "core/CCArray.h"
#include "core/CCFileUtils.h"
#include "data/DataLoaders.h"
#include "framework/AppDelegate.h"
#include "framework/MICanLoad.h"

namespace {

std::string className(CCObject* object)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(*object).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name != nullptr ? name.get() : "";
}

// A resource root in a temporary folder, removed at exit.
class Bundle
{
public:
    explicit Bundle(bool scaled)
    {
        char pattern[] = "/tmp/brennmar-bundle-bench-XXXXXX";
        m_root = std::string(mkdtemp(pattern)) + "/";
        const std::string sample = BRENNMAR_SAMPLE_RESOURCES;
        if (scaled) {
            DataBundleGenerator::writeBundle(sample, m_root, DataBundleGenerator::Scale());
        } else {
            DataBundleGenerator::copySample(sample, m_root);
        }
    }
    ~Bundle() { std::filesystem::remove_all(m_root); }
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    // Makes this bundle the one the caches read.
    void use() const
    {
        setenv("BRENNMAR_RESOURCES", m_root.c_str(), 1);
        setenv("XDG_DATA_HOME", (m_root + "data").c_str(), 1);
        CCFileUtils::purgeFileUtils();
        CCFileUtils::sharedFileUtils()->setSearchPaths({CCFileUtils::sharedFileUtils()->getWritablePath()});
    }

    std::string bytes(const std::string& name) const { return DataBundleGenerator::readWhole(m_root + name); }

private:
    std::string m_root;
};

const Bundle& bundle(bool scaled)
{
    static const Bundle sample(false);
    static const Bundle large(true);
    return scaled ? large : sample;
}

struct Loader
{
    MICanLoad* loader;
    std::string file;
};

const std::vector<Loader>& loaders()
{
    static const std::vector<Loader> list = [] {
        registerDataLoaders();
        std::vector<Loader> result;
        CCArray* registered = getDataLoaders();
        for (unsigned int i = 0; i < registered->count(); ++i) {
            CCObject* object = registered->objectAtIndex(i);
            result.push_back(
                {dynamic_cast<MICanLoad*>(object), DataBundleGenerator::fileOf(className(object))});
        }
        return result;
    }();
    return list;
}

// The thread's CPU time: what the work costs, whatever else the machine runs meanwhile.
double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double secondsSince(double start)
{
    return cpuSeconds() - start;
}

// Seconds per pass of the bare parse, by bundle, for the ratio of the cache runs that follow.
double& bareSeconds(bool scaled)
{
    static double seconds[2] = {0, 0};
    return seconds[scaled ? 1 : 0];
}

void BM_BareParseOfTheLoadedFiles(benchmark::State& state, bool scaled)
{
    std::vector<std::string> files;
    for (const Loader& entry : loaders()) files.push_back(bundle(scaled).bytes(entry.file));
    int elements = 0;
    const double start = cpuSeconds();
    for (auto _ : state) {
        elements = 0;
        for (const std::string& bytes : files) {
            TiXmlDocument document;
            document.Parse(bytes.c_str(), nullptr, TIXML_ENCODING_UTF8);
            const TiXmlElement* root = document.RootElement();
            for (const TiXmlElement* e = root != nullptr ? root->FirstChildElement() : nullptr; e != nullptr;
                 e = e->NextSiblingElement())
                ++elements;
        }
        // On the count, not the pointer: this library's read-write constraint can garble a pointer.
        benchmark::DoNotOptimize(elements);
    }
    const double perPass = secondsSince(start) / static_cast<double>(state.iterations());
    if (elements == 0) {
        state.SkipWithError("the bare parse found no records");
        return;
    }
    bareSeconds(scaled) = perPass;
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["ms_per_pass"] = perPass * 1e3;
}

void BM_AllRegisteredCaches(benchmark::State& state, bool scaled)
{
    bundle(scaled).use();
    int failures = 0;
    const double start = cpuSeconds();
    for (auto _ : state) {
        for (const Loader& entry : loaders()) {
            if (entry.loader->load() != 1) ++failures;
        }
    }
    const double perPass = secondsSince(start) / static_cast<double>(state.iterations());
    if (failures != 0) {
        state.SkipWithError("a registered cache failed to load the bundle");
        return;
    }
    const double ratio = bareSeconds(scaled) > 0 ? perPass / bareSeconds(scaled) : 0;
    state.counters["caches"] = static_cast<double>(loaders().size());
    state.counters["ms_full_load"] = perPass * 1e3;
    state.counters["ratio_to_bare_parse"] = ratio;
    if (bareSeconds(scaled) <= 0) {
        state.SkipWithError("no bare parse of the same files in this run");
        return;
    }
#ifdef NDEBUG
    constexpr double kRatioBudget = 2.0;
    constexpr double kFullLoadBudgetMs = 100.0;
    if (ratio > kRatioBudget) {
        const std::string message = "the caches cost more than twice the bare parse: " + std::to_string(ratio);
        state.SkipWithError(message.c_str());
    }
    if (scaled && perPass * 1e3 >= kFullLoadBudgetMs)
        state.SkipWithError("the full load took 100 ms or more");
#endif
}

}  // namespace

// Fixed iterations: budgets judged on the library's short probing runs would judge cold caches.
BENCHMARK_CAPTURE(BM_BareParseOfTheLoadedFiles, sample, false)->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AllRegisteredCaches, sample, false)->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BareParseOfTheLoadedFiles, scaled, true)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AllRegisteredCaches, scaled, true)->Iterations(15)->Unit(benchmark::kMillisecond);
