/*
 * Keeps two lists of name parts from "random_name.xml" and joins a random entry of each into a
 * nickname proposal. A load sorts the root's children into the lists by element name, so the two
 * kinds may be mixed in the file. The lists start empty, and unload sets them to null until the
 * next load that finds a root.
 */
#include "data/RandomNameCache.h"

#include <tinyxml.h>

#include <cstring>
#include <string>

#include "core/CCString.h"
#include "data/DataDocumentSource.h"
#include "data/DataRandom.h"
#include "data/RecordReader.h"
#include "framework/Profile.h"

namespace {

RandomNameCache* s_shared = nullptr;

constexpr const char* kLogText = "random_name";

std::string randomEntry(CCArray* entries)
{
    // No entry picked gives an empty part, so the nickname can still be built from the other list.
    auto* entry = static_cast<CCString*>(DataRandom::pick(entries));
    return entry != nullptr ? entry->m_sString : std::string();
}

}  // namespace

RandomNameCache* RandomNameCache::sharedRandomNameCache()
{
    if (s_shared == nullptr) s_shared = new RandomNameCache();
    return s_shared;
}

void RandomNameCache::purgeSharedRandomNameCache()
{
    if (s_shared == nullptr) return;
    s_shared->release();
    s_shared = nullptr;
}

RandomNameCache::RandomNameCache() : m_names(RecordReader::newArray()), m_surnames(RecordReader::newArray())
{
}

RandomNameCache::~RandomNameCache()
{
    unload();
}

int RandomNameCache::load()
{
    auto document = DataDocumentSource::readDocument("random_name.xml");
    const TiXmlElement* root = DataDocumentSource::root(document);
    if (root == nullptr) return RecordReader::failed(kLogText);
    // A document without a root has already returned, leaving the earlier names usable.
    unload();
    // unload left both pointers null, and the loop appends to them without a check.
    m_names = RecordReader::newArray();
    m_surnames = RecordReader::newArray();
    for (const TiXmlElement* child = root->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        CCArray* into = std::strcmp(child->Value(), "random_name") == 0      ? m_names
                        : std::strcmp(child->Value(), "random_surname") == 0 ? m_surnames
                                                                             : nullptr;
        // Elements of other names are ignored and don't fail the load.
        if (into == nullptr) continue;
        CCString* text = RecordReader::newText(child, "text");
        // Both lists keep what was added so far, so the result 0 doesn't mean that they are empty.
        if (text == nullptr) return RecordReader::failed(kLogText);
        into->addObject(text);
        // The array holds its own reference; this gives up the one from newText.
        text->release();
    }
    return 1;
}

void RandomNameCache::unload()
{
    RecordReader::drop(&m_names);
    RecordReader::drop(&m_surnames);
}

const char* RandomNameCache::getRandomNickname()
{
    const std::string name = randomEntry(m_names);
    const std::string surname = randomEntry(m_surnames);
    const bool english = Profile::sharedProfile()->getLanguage() == 2;
    // With "Ann" and "Lee", language 2 gives "AnnLee" and the others "LeeAnn".
    return CCString::create(english ? name + surname : surname + name)->getCString();
}
