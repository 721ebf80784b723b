/*
 * Loads the researches of one XML file into an array and looks them up by id. The array is
 * replaced as a whole: load reads the document first, then unloads, then fills a new array, which
 * stays until the next unload or load.
 */
#include "data/ResearchCache.h"

#include <tinyxml.h>

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "data/RecordLookup.h"
#include "data/Research.h"
#include "framework/MIXml.h"

namespace {

ResearchCache* s_shared = nullptr;

int failed()
{
    CCLog("%s failed to init", "Research");
    return 0;
}

}  // namespace

ResearchCache* ResearchCache::sharedResearchCache()
{
    if (s_shared == nullptr) s_shared = new ResearchCache();
    return s_shared;
}

void ResearchCache::purgeSharedResearchCache()
{
    if (s_shared == nullptr) return;
    s_shared->release();
    s_shared = nullptr;
}

ResearchCache::~ResearchCache()
{
    unload();
}

int ResearchCache::load()
{
    auto document = MIXml::readDocument("researches.xml");
    TiXmlElement* root = MIXml::root(document.get());
    // Checked before unload, so an unreadable file leaves the researches loaded earlier in place.
    if (root == nullptr) return failed();
    unload();
    m_researches = new CCArray();
    for (const TiXmlElement* element = root->FirstChildElement("research"); element != nullptr;
         element = element->NextSiblingElement("research")) {
        auto* research = new Research();
        const bool read = research->initWithXml(element);
        if (read) m_researches->addObject(research);
        // Runs on both paths: it frees a research that failed, while an added one lives on through
        // the array's reference.
        research->release();
        if (!read) return failed();
    }
    return 1;
}

void ResearchCache::unload()
{
    if (m_researches == nullptr) return;
    m_researches->release();
    m_researches = nullptr;
}

Research* ResearchCache::getResearch(int32_t id) const
{
    return findRecordById<Research>(m_researches, id);
}
