/*
 * Loads the display texts into a dictionary by name and the tips into an array, and serves both
 * through free functions. Those functions read the shared instance directly and never create it,
 * so sharedStringResCache and load must have run before they give any text. Until then they return
 * an empty string.
 */
#include "data/StringResCache.h"

#include <tinyxml.h>

#include <cstring>

#include "core/CCArray.h"
#include "core/CCDictionary.h"
#include "core/CCLog.h"
#include "core/CCString.h"
#include "data/DataDocumentSource.h"

namespace {

StringResCache* s_shared = nullptr;

int failed()
{
    CCLog("%s failed to init", "StringRes");
    return 0;
}

}  // namespace

StringResCache* StringResCache::sharedStringResCache()
{
    if (s_shared == nullptr) s_shared = new StringResCache();
    return s_shared;
}

void StringResCache::purgeSharedStringResCache()
{
    if (s_shared == nullptr) return;
    s_shared->release();
    s_shared = nullptr;
}

StringResCache::~StringResCache()
{
    unload();
}

int StringResCache::load()
{
    auto document = DataDocumentSource::readDocument(kFile);
    const TiXmlElement* root = DataDocumentSource::root(document);
    // Returning before unload keeps the earlier texts, and the pointers already handed out to
    // them, usable.
    if (root == nullptr) return failed();
    unload();
    m_dictionary = new CCDictionary();
    m_tips = new CCArray();
    m_tips->init();
    for (const TiXmlElement* element = root->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        const char* text = element->GetText();
        // An element without text adds nothing: a key with no entry already reads as an empty
        // string, and an empty tip could otherwise be drawn.
        if (text == nullptr || *text == '\0') continue;
        if (std::strcmp(element->Value(), "string") == 0) {
            const char* name = element->Attribute("name");
            if (name == nullptr) continue;
            auto* string = new CCString(text);
            m_dictionary->setObject(string, name);
            // The dictionary keeps its own reference, so this gives up the one that came from new.
            string->release();
        } else if (std::strcmp(element->Value(), "tip") == 0) {
            auto* tip = new CCString(text);
            m_tips->addObject(tip);
            tip->release();
        }
    }
    return 1;
}

void StringResCache::unload()
{
    if (m_dictionary != nullptr) {
        m_dictionary->release();
        m_dictionary = nullptr;
    }
    if (m_tips != nullptr) {
        m_tips->release();
        m_tips = nullptr;
    }
}

const char* getString(const char* key)
{
    if (key == nullptr || s_shared == nullptr) return "";
    CCDictionary* dictionary = s_shared->getDictionary();
    if (dictionary == nullptr) return "";
    auto* text = static_cast<CCString*>(dictionary->objectForKey(std::string(key)));
    return text != nullptr ? text->getCString() : "";
}

const char* getStringResource(const char* key)
{
    return getString(key);
}

const char* getRandomTip()
{
    if (s_shared == nullptr) return "";
    CCArray* tips = s_shared->getTips();
    // The drawn object is dereferenced at once, so an empty array must be ruled out here.
    if (tips == nullptr || tips->count() == 0) return "";
    return static_cast<CCString*>(tips->randomObject())->getCString();
}
