#pragma once

#include <string>

#include "engine.h"
#include "support/TemporaryFolder.h"
#include "support/ThemedFileUtils.h"
#include "support/UserDefaultsReset.h"

// A new user's folders: resources, writable, preferences and caches in temporary folders, for the
// scope of a test. The file utilities are built again on either side, so they see these paths.
class GameFolders
{
public:
    GameFolders()
        : m_resources("BRENNMAR_RESOURCES", resources.path()),
          m_data("XDG_DATA_HOME", home.file("data")),
          m_config("XDG_CONFIG_HOME", home.file("config")),
          m_cache("XDG_CACHE_HOME", home.file("cache")),
          m_home("HOME", home.path())
    {
        CCFileUtils::purgeFileUtils();
        // A screen test's themed art outlives the swap of folders.
        ThemedFileUtils::reinstate();
        forgetUserDefaults();
    }
    ~GameFolders()
    {
        forgetUserDefaults();
        CCFileUtils::purgeFileUtils();
    }
    GameFolders(const GameFolders&) = delete;
    GameFolders& operator=(const GameFolders&) = delete;

    // Ends in "/".
    std::string resourceRoot() const { return resources.path(); }
    std::string writable() const { return home.file("data/brennmar/"); }

    TemporaryFolder resources;
    TemporaryFolder home;

private:
    ScopedEnvironment m_resources;
    ScopedEnvironment m_data;
    ScopedEnvironment m_config;
    ScopedEnvironment m_cache;
    ScopedEnvironment m_home;
};

// The preferred language for the scope of a test, as the environment gives it.
class ScopedLocale
{
public:
    explicit ScopedLocale(const char* locale)
        : m_language("LANGUAGE", locale), m_all("LC_ALL", std::nullopt), m_messages("LC_MESSAGES", std::nullopt),
          m_lang("LANG", locale)
    {
    }

private:
    ScopedEnvironment m_language;
    ScopedEnvironment m_all;
    ScopedEnvironment m_messages;
    ScopedEnvironment m_lang;
};

// A 4 x 4 opaque red PNG.
inline std::string redPng()
{
    static const char bytes[] =
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x04\x00\x00\x00\x04\x08\x06"
        "\x00\x00\x00\xa9\xf1\x9e\x7e\x00\x00\x00\x12\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\xf0\x1f\x19\x33\x90"
        "\x2e\x00\x00\x3c\x40\x1f\xe1\xe0\x81\x77\xb4\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
    return std::string(bytes, sizeof bytes - 1);
}
