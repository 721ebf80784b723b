#pragma once

#include <string>

// Small persistent store of boolean and string settings. Values still held by the legacy file
// "UserDefault.xml" in the caches folder move into the store as their keys are read or written.
class CCUserDefault
{
public:
    static CCUserDefault* sharedUserDefault();
    // Forgets the shared instance; it holds no state, so nothing is lost.
    static void purgeSharedUserDefault();

    bool getBoolForKey(const char* pKey);
    bool getBoolForKey(const char* pKey, bool defaultValue);
    std::string getStringForKey(const char* pKey);
    std::string getStringForKey(const char* pKey, const std::string& defaultValue);

    // Stored in memory; durable after flush.
    void setBoolForKey(const char* pKey, bool value);
    void setStringForKey(const char* pKey, const std::string& value);

    void flush();

private:
    CCUserDefault() = default;
};
