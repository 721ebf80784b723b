#pragma once

#include <memory>
#include <string>

#include "platform/linux/PropertyList.h"

// The preferences store: a dictionary of values kept in memory and saved as a property list.
// Changes reach the disk only through synchronize, which replaces the file in one rename.
class LinuxUserDefaults
{
public:
    // The store in LinuxFolders::preferences(), opened on first use and kept for the whole run.
    static LinuxUserDefaults* standardUserDefaults();
    // Forgets the standard store without saving it (pointers to it dangle): the next
    // standardUserDefaults opens it again, in the preferences folder of that time.
    static void purgeStandardUserDefaults();

    // Opens the store saved at the path; a missing or unreadable file gives an empty store.
    explicit LinuxUserDefaults(std::string path);

    // Null when the key holds nothing.
    const PropertyList* objectForKey(const std::string& key) const;
    // The string under the key, or a number as text; false when there is neither.
    bool stringForKey(const std::string& key, std::string& value) const;
    void setObject(const std::string& key, PropertyList value);

    // Writes every value to the file; true once they are durable.
    bool synchronize();

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    PropertyList m_values{PropertyList::Kind::Dictionary};
};
