/*
 * Reads and writes settings in the Linux defaults store and empties an older XML file into it key
 * by key. Each getter and setter first parses that file for its key. A getter that finds text
 * there sets it in the store, flushes and returns it; a setter just drops the old element.
 * sharedUserDefault has to run before other calls, because it works out the path the file helpers
 * use.
 */
#include "core/CCUserDefault.h"

#include <tinyxml2.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "core/CCFileUtils.h"
#include "core/CCLog.h"
#include "platform/linux/LinuxFolders.h"
#include "platform/linux/LinuxUserDefaults.h"

namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

CCUserDefault* s_sharedUserDefault = nullptr;
std::string s_xmlFilePath;
bool s_isFilePathInitialized = false;

void initXMLFilePath()
{
    if (!s_isFilePathInitialized) {
        s_xmlFilePath = LinuxFolders::caches() + "UserDefault.xml";
        s_isFilePathInitialized = true;
    }
}

bool isXMLFileExist()
{
    FILE* file = std::fopen(s_xmlFilePath.c_str(), "r");
    if (!file) return false;
    std::fclose(file);
    return true;
}

// The legacy entry for the key, or null. The parsed document goes to the caller in any case.
XMLElement* getXMLNodeForKey(const char* pKey, std::unique_ptr<XMLDocument>& document)
{
    // A missing file is an ordinary case, so it is not logged.
    if (!pKey || !isXMLFileExist()) return nullptr;

    // Entities are decoded and white space is kept, so the spaces of a string value survive the
    // move to the store.
    document = std::make_unique<XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(s_xmlFilePath.c_str(), "rb", &size);
    if (!data) {
        CCLog("can not read xml file");
        return nullptr;
    }
    document->Parse(reinterpret_cast<const char*>(data), size);
    // Parse works on its own copy of the text, so the buffer can go.
    delete[] data;

    XMLElement* root = document->RootElement();
    if (!root) {
        CCLog("read root node error");
        return nullptr;
    }
    XMLElement* entry = root->FirstChildElement();
    // Deleting the last entry saves a file with an empty root; the next lookup of any key ends up
    // here.
    if (!entry) {
        // Every value has moved to the store.
        std::remove(s_xmlFilePath.c_str());
        return nullptr;
    }
    for (; entry; entry = entry->NextSiblingElement()) {
        // The element belongs to the document, so it is valid only as long as the caller keeps
        // that.
        if (std::strcmp(entry->Name(), pKey) == 0) return entry;
    }
    return nullptr;
}

// Removes the entry and saves the file; the document is discarded either way.
void deleteNode(std::unique_ptr<XMLDocument>& document, XMLElement* entry)
{
    if (document && entry) {
        entry->Parent()->DeleteChild(entry);
        document->SaveFile(s_xmlFilePath.c_str());
    }
    document.reset();
}

LinuxUserDefaults* store()
{
    return LinuxUserDefaults::standardUserDefaults();
}

}  // namespace

CCUserDefault* CCUserDefault::sharedUserDefault()
{
    // Runs on each call, because a purge resets the path flag while the object itself lives on.
    initXMLFilePath();
    // The instance has no state, so one object serves every "new" instance and old pointers stay
    // valid after a purge.
    static CCUserDefault instance;
    if (!s_sharedUserDefault) s_sharedUserDefault = &instance;
    return s_sharedUserDefault;
}

void CCUserDefault::purgeSharedUserDefault()
{
    s_sharedUserDefault = nullptr;
    // Worked out again on next use, in case the cache folder has moved since (tests move it).
    s_isFilePathInitialized = false;
}

bool CCUserDefault::getBoolForKey(const char* pKey)
{
    return getBoolForKey(pKey, false);
}

bool CCUserDefault::getBoolForKey(const char* pKey, bool defaultValue)
{
    if (!pKey) return defaultValue;
    std::unique_ptr<XMLDocument> document;
    XMLElement* entry = getXMLNodeForKey(pKey, document);
    if (entry) {
        if (const char* text = entry->GetText()) {
            // The legacy value wins over the store's.
            const bool value = std::strcmp(text, "true") == 0;
            // The setter parses the file again and drops the element there; deleteNode below then
            // takes it out of this copy and saves the same result.
            setBoolForKey(pKey, value);
            flush();
            deleteNode(document, entry);
            return value;
        }
        // An element without text holds no value to move, so it is dropped and the store is asked.
        deleteNode(document, entry);
    }

    const PropertyList* object = store()->objectForKey(pKey);
    return object ? object->boolValue() : defaultValue;
}

std::string CCUserDefault::getStringForKey(const char* pKey)
{
    return getStringForKey(pKey, "");
}

std::string CCUserDefault::getStringForKey(const char* pKey, const std::string& defaultValue)
{
    if (!pKey) return defaultValue;
    std::unique_ptr<XMLDocument> document;
    XMLElement* entry = getXMLNodeForKey(pKey, document);
    if (entry) {
        if (const char* text = entry->GetText()) {
            // Copied because the text lies inside the document, which deleteNode discards.
            const std::string value = text;
            setStringForKey(pKey, value);
            flush();
            deleteNode(document, entry);
            return value;
        }
        deleteNode(document, entry);
    }

    std::string value;
    return store()->stringForKey(pKey, value) ? value : defaultValue;
}

void CCUserDefault::setBoolForKey(const char* pKey, bool value)
{
    if (!pKey) return;
    std::unique_ptr<XMLDocument> document;
    // Getters prefer the old file, so an element left there would override the new value on the
    // next read. deleteNode takes the document by reference and so sees the one this lookup has
    // just filled.
    deleteNode(document, getXMLNodeForKey(pKey, document));
    store()->setObject(pKey, PropertyList::makeBoolean(value));
}

void CCUserDefault::setStringForKey(const char* pKey, const std::string& value)
{
    if (!pKey) return;
    std::unique_ptr<XMLDocument> document;
    // As for booleans, the old element has to go, or the next read would bring the old string
    // back.
    deleteNode(document, getXMLNodeForKey(pKey, document));
    store()->setObject(pKey, PropertyList::makeString(value));
}

void CCUserDefault::flush()
{
    store()->synchronize();
}
