/*
 * Owns the shared help index and fills it from its XML file. The shared object is created on first
 * use and lives until it is purged, while load() and unload() replace or drop only its groups.
 */
#include "data/help/HelpGroupCache.h"

#include <tinyxml.h>

#include "data/DataDocumentSource.h"
#include "data/RecordReader.h"
#include "data/help/HelpGroup.h"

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
    s_shared->release();
    // Cleared so that the next sharedHelpGroupCache() call creates a new cache instead of
    // returning the released one.
    s_shared = nullptr;
}

HelpGroupCache::~HelpGroupCache()
{
    unload();
}

int HelpGroupCache::load()
{
    auto document = DataDocumentSource::readDocument("help_groups.xml");
    const TiXmlElement* root = DataDocumentSource::root(document);
    if (root == nullptr) return RecordReader::failed(kLogText);
    // Comes after the root check, so an unreadable file cannot cost the groups already held.
    unload();
    m_groups = RecordReader::newArray();
    return RecordReader::readChildren<HelpGroup>(root, "help_group", m_groups, kLogText) ? 1 : 0;
}

void HelpGroupCache::unload()
{
    RecordReader::drop(&m_groups);
}
