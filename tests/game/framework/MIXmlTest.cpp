#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

#include "framework/MIXml.h"
#include "game/framework/FrameworkTestSupport.h"
#include "support/GuardPageAllocations.h"

// Downloaded data files can end anywhere: on a multi-byte character cut by the end of the file
// the XML parser steps past the terminator. The parser is a system library that ASan does not
// see, so the text's exact-size copy is put right before an inaccessible page: a read past it
// faults. The file just fails to parse.
TEST(MIXmlTest, AFileEndingInACutCharacterIsReadWithinItsBytes)
{
    GameFolders folders;
    // 47 bytes each, so a copy with its terminator fills a 16-byte-aligned block to the page.
    constexpr size_t kLength = 47;
    const std::string cuts[] = {
        "<r><string name=\"alliance_loyalty_capaci\x8c\x86\x30\x2e\xcf",
        "<r a=\"\xf0",
        "<r\xe4",
        "<\xf4\x8f",
    };
    for (const std::string& cut : cuts) {
        const std::string text = std::string(kLength - cut.size(), ' ') + cut;
        folders.resources.write("cut.xml", text);
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
        GuardPageAllocations guard(kLength, kLength + 64);
        EXPECT_EQ(MIXml::readDocument("cut.xml"), nullptr) << cut;
        EXPECT_GT(guard.count(), 0u) << "the text was not copied into a guarded block";
    }
}
