#pragma once

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

#include "data/ItemCache.h"
#include "data/StringResCache.h"
#include "engine.h"
#include "framework/Profile.h"
#include "game/data/DataTestSupport.h"

// The sample bundle with its texts and items loaded; the shared caches go again afterwards.
class SampleItemsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1);
        ASSERT_EQ(ItemCache::sharedItemCache()->load(), 1);
    }

    void TearDown() override
    {
        ItemCache::purgeSharedItemCache();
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

// The text with the first attribute called name (a whole attribute, not the end of a longer
// name) given the value, or left out when value is null.
inline std::string withAttribute(std::string xml, const std::string& name, const char* value)
{
    const std::string key = " " + name + "=\"";
    const size_t at = xml.find(key);
    if (at == std::string::npos) return xml;
    const size_t end = xml.find('"', at + key.size()) + 1;
    xml.replace(at, end - at, value != nullptr ? key + value + "\"" : std::string());
    return xml;
}
