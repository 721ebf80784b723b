/*
 * Holds the shared list of help groups read from "help_groups.xml", replacing the whole list on
 * each load.
 */
#include "data/HelpGroupCache.h"

#include "data/DataXml.h"
#include "data/HelpGroup.h"
#include "framework/MIXml.h"

namespace {

HelpGroupCache* s_shared = nullptr;

constexpr const char* kLogText = "HelpGroup";

}  // namespace

HelpGroupCache* HelpGroupCache::sharedHelpGroupCache()
{
    if (s_shared == nullptr) s_shared = new HelpGroupCache();
    return s_shared;
}

void HelpGroupCache::purgeSharedHelpGroupCache()
{
    if (s_shared == nullptr) return;
    // Drops only this reference; a holder that retained the cache keeps it alive.
    s_shared->release();
    s_shared = nullptr;
}

HelpGroupCache::~HelpGroupCache()
{
    unload();
}

int HelpGroupCache::load()
{
    auto document = MIXml::readDocument("help_groups.xml");
    TiXmlElement* root = MIXml::root(document.get());
    if (root == nullptr) return DataXml::failed(kLogText);
    // Only once the root is known, so an unreadable file leaves the earlier groups in place.
    unload();
    // unload gave up the array, so the records need a new one.
    m_groups = DataXml::newArray();
    return DataXml::readRecords<HelpGroup>(root, "help_group", m_groups, kLogText);
}

void HelpGroupCache::unload()
{
    DataXml::drop(&m_groups);
}
