/*
 * Keeps the boosts in an array owned by a shared cache that is created on first use. A successful
 * parse replaces the whole array, so whoever holds the old one across a reload must retain it.
 */
#include "data/BoostCache.h"

#include <tinyxml.h>

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "data/Boost.h"
#include "data/DataDocumentSource.h"
#include "data/RecordReader.h"

namespace {

BoostCache* s_shared = nullptr;

}  // namespace

BoostCache* BoostCache::sharedBoostCache()
{
    if (s_shared == nullptr) s_shared = new BoostCache();
    return s_shared;
}

void BoostCache::purgeSharedBoostCache()
{
    if (s_shared == nullptr) return;
    s_shared->release();
    s_shared = nullptr;
}

// Starts with an empty array, so getBoosts is not null before the first load.
BoostCache::BoostCache() : m_boosts(new CCArray())
{
    m_boosts->init();
}

BoostCache::~BoostCache()
{
    unload();
}

int BoostCache::load()
{
    auto document = DataDocumentSource::readDocument("boosts.xml");
    const TiXmlElement* root = DataDocumentSource::root(document);
    if (root == nullptr) {
        CCLog("%s failed to init", "Boost");
        return 0;
    }
    // Dropped only once the root is known to exist, which is what keeps the old boosts after a bad
    // file.
    unload();
    m_boosts = new CCArray();
    m_boosts->init();
    return RecordReader::readChildren<Boost>(root, "boost", m_boosts, "Boost") ? 1 : 0;
}

void BoostCache::unload()
{
    if (m_boosts == nullptr) return;
    m_boosts->release();
    m_boosts = nullptr;
}
