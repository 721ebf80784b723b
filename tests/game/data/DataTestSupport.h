#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/SourceTree.h"
#include "engine.h"
#include "framework/Profile.h"
#include "support/TemporaryFolder.h"
#include "support/ThemedFileUtils.h"
#include "support/UserDefaultsReset.h"

// The project's sample data bundle as the resource root, with a new user's writable folder in
// front of it and the language's folder between them, as start-up sets the search paths.
class SampleBundle
{
public:
    explicit SampleBundle(int language = 2)
        : m_resources("BRENNMAR_RESOURCES", SourceTree::sampleResources()),
          m_data("XDG_DATA_HOME", home.file("data")),
          m_config("XDG_CONFIG_HOME", home.file("config")),
          m_cache("XDG_CACHE_HOME", home.file("cache")),
          m_home("HOME", home.path())
    {
        CCFileUtils::purgeFileUtils();
        // A screen test's themed art outlives the swap of folders.
        ThemedFileUtils::reinstate();
        forgetUserDefaults();
        useLanguage(language);
    }
    ~SampleBundle()
    {
        forgetUserDefaults();
        CCFileUtils::purgeFileUtils();
    }
    SampleBundle(const SampleBundle&) = delete;
    SampleBundle& operator=(const SampleBundle&) = delete;

    void useLanguage(int language)
    {
        CCFileUtils* files = CCFileUtils::sharedFileUtils();
        files->setSearchPaths({files->getWritablePath(), Profile::languageFolder(language)});
        files->purgeCachedEntries();
    }

    // A file as a download would leave it in the writable folder.
    void download(const std::string& name, const std::string& bytes)
    {
        home.write("data/brennmar/" + name, bytes);
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    }

    static std::string sampleFile(const std::string& name)
    {
        return TemporaryFolder::read(SourceTree::sampleResources() + name).value_or("");
    }

    TemporaryFolder home;

private:
    ScopedEnvironment m_resources;
    ScopedEnvironment m_data;
    ScopedEnvironment m_config;
    ScopedEnvironment m_cache;
    ScopedEnvironment m_home;
};

// The stdout of a scope (the engine's log writes there). Once the test has failed, what was
// captured is written out as well: the failures' own messages go to stdout too.
class CapturedLog
{
public:
    CapturedLog() { testing::internal::CaptureStdout(); }
    ~CapturedLog()
    {
        if (!m_taken) take();
    }
    std::string take()
    {
        m_taken = true;
        std::string text = testing::internal::GetCapturedStdout();
        if (testing::Test::HasFailure()) std::fputs(text.c_str(), stdout);
        return text;
    }

private:
    bool m_taken = false;
};
