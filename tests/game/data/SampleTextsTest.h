#pragma once

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

#include "data/StringResCache.h"
#include "engine.h"
#include "framework/Profile.h"
#include "game/data/DataTestSupport.h"

// The sample bundle with its texts loaded, and XML elements parsed for a test; the shared caches
// go again afterwards. Fixtures that need another table load it after this SetUp and purge it
// before this TearDown.
class SampleTextsTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1); }

    void TearDown() override
    {
        StringResCache::purgeSharedStringResCache();
        Profile::purgeSharedProfile();
        CCPoolManager::sharedPoolManager()->pop();
    }

    // The root element of the text, kept for the test.
    const TiXmlElement* element(const std::string& xml)
    {
        document.Clear();
        document.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
        return document.RootElement();
    }

    SampleBundle bundle;
    TiXmlDocument document;
};
