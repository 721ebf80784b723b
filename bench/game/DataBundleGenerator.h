#pragma once

#include <functional>
#include <map>
#include <string>

// Writes data bundles for the loading benchmarks: the sample bundle's files, with the files that
// have a generator replaced by ones of a real game's size. A cache's file joins by adding its
// generator to generators().
namespace DataBundleGenerator {

struct Scale
{
    int strings = 5000;
    int items = 400;
    int buildings = 25;
    int levelsPerBuilding = 20;
    int servers = 60;
    int banWords = 500;
    int names = 300;
    int chatChannels = 20;
    int helpGroups = 12;
    int helpTopicsPerGroup = 8;
    int featureLevels = 30;
    int tipGroups = 60;
    int wonderTitles = 12;
    int prestigeLevels = 30;
};

// Makes one file's bytes at the given scale.
using Generator = std::function<std::string(const Scale&)>;

// By file name.
const std::map<std::string, Generator>& generators();

// Copies every file of the sample bundle's root into the folder (ending in "/"), with the
// saved-accounts file of a player who has none yet.
void copySample(const std::string& sampleRoot, const std::string& folder);
// The same, then each generated file written over it.
void writeBundle(const std::string& sampleRoot, const std::string& folder, const Scale& scale);

// The file a registered cache loads, by the cache's class name; "" for an unknown class.
std::string fileOf(const std::string& cacheClass);

// The whole file, or "" when it cannot be read.
std::string readWhole(const std::string& path);

}  // namespace DataBundleGenerator
