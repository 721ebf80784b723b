/*
 * Keeps the preferences in one in-memory dictionary, read from its file when the object is built.
 * Lookups and setObject touch only that dictionary; synchronize writes the whole of it back. The
 * shared store is created on first request, with its path fixed at that moment.
 */
#include "platform/linux/LinuxUserDefaults.h"

#include "core/CCFileUtils.h"
#include "platform/linux/LinuxFolders.h"

namespace {

constexpr const char* kStoreFileName = "preferences.plist";

std::unique_ptr<LinuxUserDefaults> standardStore;

}  // namespace

LinuxUserDefaults* LinuxUserDefaults::standardUserDefaults()
{
    if (!standardStore) {
        standardStore = std::make_unique<LinuxUserDefaults>(LinuxFolders::preferences() + kStoreFileName);
    }
    return standardStore.get();
}

void LinuxUserDefaults::purgeStandardUserDefaults()
{
    standardStore.reset();
}

LinuxUserDefaults::LinuxUserDefaults(std::string path) : m_path(std::move(path))
{
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(m_path.c_str(), "rb", &size);
    PropertyList saved;
    // Parsed into a separate value, so a failed parse or a root that is not a dictionary leaves
    // m_values the empty dictionary it started as.
    if (data && PropertyList::parse(reinterpret_cast<const char*>(data), size, saved) &&
        saved.kind == PropertyList::Kind::Dictionary) {
        m_values = std::move(saved);
    }
    delete[] data;
}

const PropertyList* LinuxUserDefaults::objectForKey(const std::string& key) const
{
    return m_values.find(key);
}

bool LinuxUserDefaults::stringForKey(const std::string& key, std::string& value) const
{
    const PropertyList* object = m_values.find(key);
    if (!object) return false;
    if (object->kind == PropertyList::Kind::String) {
        value = object->text;
        return true;
    }
    if (object->isNumber()) {
        value = object->numberText();
        return true;
    }
    return false;
}

void LinuxUserDefaults::setObject(const std::string& key, PropertyList value)
{
    m_values.set(key, std::move(value));
}

bool LinuxUserDefaults::synchronize()
{
    const size_t slash = m_path.find_last_of('/');
    // The folder part is made first because writeFile creates its temporary file there; a bare
    // name or a file directly under "/" needs none.
    if (slash != std::string::npos && slash > 0) LinuxFolders::makeFolders(m_path.substr(0, slash));
    return PropertyList::writeFile(m_path, m_values);
}
