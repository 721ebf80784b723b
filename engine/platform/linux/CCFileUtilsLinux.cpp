/*
 * Answers path questions against the resource folder and the file system, and converts between XML
 * property lists and the engine's dictionaries, arrays and strings. Reading goes from
 * readPropertyList to a PropertyList tree, which newEngineObject and the two fill functions turn
 * into engine objects by calling one another for nested containers. Writing runs the other way,
 * through toPropertyList and PropertyList::writeFile. Objects returned by the create functions
 * carry one reference that the caller has to release.
 */
#include "platform/linux/CCFileUtilsLinux.h"

#include <sys/stat.h>

#include "core/CCArray.h"
#include "core/CCDictionary.h"
#include "core/CCString.h"
#include "platform/linux/LinuxFolders.h"
#include "platform/linux/PropertyList.h"

namespace {

// True for folders as well as files. stat follows symbolic links, so a link whose target is gone
// counts as missing.
bool pathExists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// The path of the file in a folder of the resources (the empty folder is their root), or "".
std::string resourcePath(const std::string& folder, const std::string& file)
{
    if (file.empty()) return "";
    std::string path = LinuxFolders::resources() + folder;
    // A slash is added only between folder and file; the resource root and the folder are joined
    // exactly as they come.
    if (!path.empty() && path.back() != '/') path += '/';
    path += file;
    return pathExists(path) ? path : "";
}

bool readPropertyList(const std::string& filename, PropertyList& value)
{
    // getFileData resolves the name through the search paths.
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(filename.c_str(), "rb", &size);
    // A failed read gives null data, which skips the parse; delete[] accepts null, so one exit
    // serves both cases.
    const bool ok = data && PropertyList::parse(reinterpret_cast<const char*>(data), size, value);
    delete[] data;
    return ok;
}

// Converts a value into a new engine object with one reference, or null for dates and data.
CCObject* newEngineObject(const PropertyList& value);

void fillDictionary(CCDictionary* dict, const PropertyList& value)
{
    // keys and items run in parallel: keys[i] names items[i]. An entry whose value has no engine
    // object is left out, key included.
    for (size_t i = 0; i < value.items.size(); ++i) {
        if (CCObject* object = newEngineObject(value.items[i])) {
            dict->setObject(object, value.keys[i]);
            // Gives up the reference from newEngineObject, leaving the container as the owner.
            // Without it every loaded value would leak.
            object->release();
        }
    }
}

void fillArray(CCArray* array, const PropertyList& value)
{
    for (const PropertyList& item : value.items) {
        if (CCObject* object = newEngineObject(item)) {
            array->addObject(object);
            object->release();
        }
    }
}

CCObject* newEngineObject(const PropertyList& value)
{
    switch (value.kind) {
        case PropertyList::Kind::Dictionary: {
            auto* dict = new CCDictionary();
            fillDictionary(dict, value);
            return dict;
        }
        case PropertyList::Kind::Array: {
            auto* array = new CCArray();
            fillArray(array, value);
            return array;
        }
        case PropertyList::Kind::String:
            return new CCString(value.text);
        // Numbers and booleans become strings here, so a list that is loaded and then written
        // again holds them as string entries.
        case PropertyList::Kind::Integer:
        case PropertyList::Kind::Real:
        case PropertyList::Kind::Boolean:
            return new CCString(value.numberText());
        default:
            return nullptr;
    }
}

// Strings, arrays and dictionaries become values; every other object is skipped (false).
bool toPropertyList(CCObject* object, PropertyList& value)
{
    if (auto* string = dynamic_cast<CCString*>(object)) {
        value = PropertyList::makeString(string->m_sString);
        return true;
    }
    if (auto* array = dynamic_cast<CCArray*>(object)) {
        value = PropertyList(PropertyList::Kind::Array);
        for (unsigned int i = 0; i < array->count(); ++i) {
            PropertyList item;
            // Skipped elements leave no gap: the later ones move up, so indices in the written
            // array can differ from those in the engine's.
            if (toPropertyList(array->objectAtIndex(i), item)) value.items.push_back(std::move(item));
        }
        return true;
    }
    if (auto* dict = dynamic_cast<CCDictionary*>(object)) {
        value = PropertyList(PropertyList::Kind::Dictionary);
        CCDictElement* element = nullptr;
        CCDICT_FOREACH(dict, element)
        {
            PropertyList item;
            if (toPropertyList(element->getObject(), item)) value.set(element->getStrKey(), std::move(item));
        }
        return true;
    }
    return false;
}

}  // namespace

std::string CCFileUtilsLinux::getWritablePath()
{
    return LinuxFolders::documents();
}

bool CCFileUtilsLinux::isFileExist(const std::string& strFilePath)
{
    if (strFilePath.empty()) return false;
    if (strFilePath[0] == '/') return pathExists(strFilePath);

    // "ui/a.png" is split into "ui/" and "a.png". A relative path ending in a slash has an empty
    // file part and is reported as missing.
    const size_t slash = strFilePath.find_last_of('/');
    if (slash == std::string::npos) return !resourcePath("", strFilePath).empty();
    return !resourcePath(strFilePath.substr(0, slash + 1), strFilePath.substr(slash + 1)).empty();
}

bool CCFileUtilsLinux::isAbsolutePath(const std::string& strPath)
{
    return !strPath.empty() && (strPath[0] == '/' || strPath[0] == '~');
}

std::string CCFileUtilsLinux::getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                                 const std::string& strFilename)
{
    if (!strDirectory.empty() && strDirectory[0] == '/') {
        // Nothing is inserted between the two parts, so an absolute directory has to bring its own
        // trailing slash.
        std::string path = strDirectory + strFilename;
        return pathExists(path) ? path : "";
    }
    return resourcePath(strDirectory, strFilename);
}

CCDictionary* CCFileUtilsLinux::createCCDictionaryWithContentsOfFile(const std::string& filename)
{
    PropertyList value;
    // A list whose root is not a dictionary counts as a failure, like an unreadable file: the
    // caller gets null.
    if (!readPropertyList(filename, value) || value.kind != PropertyList::Kind::Dictionary) return nullptr;
    auto* dict = new CCDictionary();
    fillDictionary(dict, value);
    return dict;
}

bool CCFileUtilsLinux::writeToFile(CCDictionary* dict, const std::string& fullPath)
{
    PropertyList value(PropertyList::Kind::Dictionary);
    // A null dictionary leaves the value empty, so an empty property list is written.
    if (dict) toPropertyList(dict, value);
    return PropertyList::writeFile(fullPath, value);
}

CCArray* CCFileUtilsLinux::createCCArrayWithContentsOfFile(const std::string& filename)
{
    auto* array = new CCArray();
    array->init();
    PropertyList value;
    // Unlike the dictionary loader, a failure here yields an empty array and not null, so callers
    // can't tell it from an empty list.
    if (readPropertyList(filename, value) && value.kind == PropertyList::Kind::Array) fillArray(array, value);
    return array;
}
