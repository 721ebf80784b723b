#pragma once

#include <string>
#include <utility>
#include <vector>

#include "data/DataRandom.h"
#include "engine.h"
#include "framework/MICanLoad.h"
#include "game/framework/FrameworkTestSupport.h"

// A data file as the bundle would hold it: the root element with its attributes and children.
inline std::string dataFile(const std::string& root, const std::string& children,
                            const std::string& attributes = "")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root +
           (attributes.empty() ? "" : " " + attributes) + ">" + children + "</" + root + ">";
}

// Writes the file into the bundle of the folders and loads the cache from it.
inline int loadFrom(const GameFolders& folders, const std::string& name, const std::string& bytes,
                    MICanLoad* cache)
{
    folders.resources.write(name, bytes);
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    return cache->load();
}

// Every piece of the text between quotes after name=" taken out, one at a time: the variants of
// a file with one attribute left out, for the required-attribute tests.
inline std::vector<std::pair<std::string, std::string>> withoutEachAttribute(const std::string& element)
{
    std::vector<std::pair<std::string, std::string>> variants;
    for (size_t equals = element.find("=\""); equals != std::string::npos;
         equals = element.find("=\"", equals + 1)) {
        const size_t nameStart = element.find_last_of(" \n\t", equals) + 1;
        const size_t valueEnd = element.find('"', equals + 2);
        std::string cut = element;
        cut.erase(nameStart - 1, valueEnd + 1 - (nameStart - 1));
        variants.emplace_back(element.substr(nameStart, equals - nameStart), cut);
        equals = valueEnd;
    }
    return variants;
}

// The data caches' draws come from the given indices, in turn, for the scope.
class ScopedDataRandom
{
public:
    explicit ScopedDataRandom(std::vector<unsigned int> indices) : m_indices(std::move(indices))
    {
        DataRandom::setSource([this](unsigned int count) {
            counts.push_back(count);
            const unsigned int index = m_indices.empty() ? 0 : m_indices[m_next++ % m_indices.size()];
            return index;
        });
    }
    ~ScopedDataRandom() { DataRandom::setSource(nullptr); }
    ScopedDataRandom(const ScopedDataRandom&) = delete;
    ScopedDataRandom& operator=(const ScopedDataRandom&) = delete;

    // The counts the draws were made among.
    std::vector<unsigned int> counts;

private:
    std::vector<unsigned int> m_indices;
    size_t m_next = 0;
};
