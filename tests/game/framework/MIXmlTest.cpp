#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

#include "framework/MIXml.h"
#include "game/framework/FrameworkTestSupport.h"

// Downloaded data files can end anywhere: a multi-byte character cut by the end of the file made
// the XML parser read past the text (ASan shows it); the file just fails to parse.
TEST(MIXmlTest, AFileEndingInACutCharacterIsReadWithinItsBytes)
{
    GameFolders folders;
    const std::string cuts[] = {
        "<r><string name=\"alliance_loyalty_capaci\x8c\x86\x30\x2e\xcf",
        "<r a=\"\xf0",
        "<r\xe4",
        "<\xf4\x8f",
    };
    for (const std::string& text : cuts) {
        folders.resources.write("cut.xml", text);
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
        EXPECT_EQ(MIXml::readDocument("cut.xml"), nullptr) << text;
    }
}
