/*
 * Keeps one array of level records and answers which level a sum of charged gold reaches and what
 * the following one costs. load() replaces the array as a whole and unload() leaves it null, so
 * the lookups check for null first. The shared instance is made on first use and lives until it is
 * purged.
 */
#include "data/VIPCache.h"

#include <tinyxml.h>

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "data/DataDocumentSource.h"
#include "data/VIP.h"
#include "model/Player.h"

namespace {

VIPCache* s_shared = nullptr;

int failed()
{
    CCLog("%s failed to init", "VIP");
    return 0;
}

}  // namespace

VIPCache* VIPCache::sharedVIPCache()
{
    if (s_shared == nullptr) s_shared = new VIPCache();
    return s_shared;
}

void VIPCache::purgeSharedVIPCache()
{
    if (s_shared == nullptr) return;
    s_shared->release();
    s_shared = nullptr;
}

VIPCache::VIPCache() : m_vips(new CCArray())
{
    m_vips->init();
}

VIPCache::~VIPCache()
{
    unload();
}

int VIPCache::load()
{
    auto document = DataDocumentSource::readDocument("vips.xml");
    const TiXmlElement* root = DataDocumentSource::root(document);
    if (root == nullptr) return failed();
    // The old table is given up only once the new root is there. Lookups hand out records without
    // a reference, so pointers taken earlier may dangle after this.
    unload();
    m_vips = new CCArray();
    m_vips->init();
    for (const TiXmlElement* element = root->FirstChildElement("vip"); element != nullptr;
         element = element->NextSiblingElement("vip")) {
        auto* vip = new VIP();
        const bool ok = vip->initWithXml(element);
        if (ok) m_vips->addObject(vip);
        // The array holds its own reference, so this drops the creating one; a record that failed
        // is destroyed here.
        vip->release();
        if (!ok) return failed();
    }
    return 1;
}

void VIPCache::unload()
{
    if (m_vips == nullptr) return;
    m_vips->release();
    m_vips = nullptr;
}

VIP* VIPCache::getVIPForGoldCharged(int64_t amount) const
{
    VIP* found = nullptr;
    for (unsigned int i = 0; m_vips != nullptr && i < m_vips->count(); ++i) {
        auto* vip = static_cast<VIP*>(m_vips->objectAtIndex(i));
        // The last match in file order wins, so thresholds must rise through the file: with 0, 100
        // and 500, an amount of 250 returns the second.
        if (vip->getGoldCharged() <= amount) found = vip;
    }
    return found;
}

int32_t VIPCache::getNextVIPGoldCharged(const VIP* current) const
{
    if (m_vips == nullptr || m_vips->count() == 0) return -1;
    // Levels count from 1, so the next level's place is the current one's number; a number from
    // the file below 0 is no place.
    const int64_t next = current != nullptr ? current->getLevel() : 0;
    // With three levels, level 3 gives place 3, equal to the count, and so -1; no current level
    // gives place 0.
    if (next < 0 || next >= static_cast<int64_t>(m_vips->count())) return -1;
    return static_cast<VIP*>(m_vips->objectAtIndex(static_cast<unsigned int>(next)))->getGoldCharged();
}

VIP* VIPCache::getCurrentVIP() const
{
    return getVIPForGoldCharged(Player::sharedPlayer()->getGoldCharged());
}

int32_t VIPCache::getNextVIPGoldCharged() const
{
    return getNextVIPGoldCharged(getCurrentVIP());
}
