/*
 * Tests the preferences store kept in a property list file: values set in memory reach the disk
 * through synchronize(), and a second store opened on the same path shows what was really saved.
 * Other tests plant binary, damaged or unwritable files at that path before opening it. The
 * fixture also forgets the shared standard store around each test, so that it is opened again
 * under the test's own environment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine.h"
#include "platform/linux/LinuxUserDefaults.h"
#include "support/BinaryPropertyListWriter.h"
#include "support/TemporaryFolder.h"
#include "support/UserDefaultsReset.h"

namespace {

class LinuxUserDefaultsTest : public testing::Test
{
protected:
    // The standard store is opened afresh, in the folder the test sets, and forgotten after.
    LinuxUserDefaultsTest() { forgetUserDefaults(); }
    ~LinuxUserDefaultsTest() override
    {
        // Runs before the members are destroyed, so the temporary folder still exists while the
        // store is forgotten.
        forgetUserDefaults();
        CCFileUtils::purgeFileUtils();
    }

    TemporaryFolder folder;
    // Built from folder, so it must stay declared after it.
    const std::string path = folder.file("config/brennmar/preferences.plist");
};

TEST_F(LinuxUserDefaultsTest, SynchronizedValuesAreThereWhenOpenedAgain)
{
    {
        LinuxUserDefaults store(path);
        EXPECT_EQ(store.objectForKey("flag"), nullptr);
        store.setObject("flag", PropertyList::makeBoolean(true));
        store.setObject("text", PropertyList::makeString("caf\xc3\xa9 & <tea>\r\n"));
        // Creates the missing folders and leaves only the store file behind.
        ASSERT_TRUE(store.synchronize());
        EXPECT_EQ(TemporaryFolder::entries(folder.file("config/brennmar")),
                  std::vector<std::string>{"preferences.plist"});
        // Set after the save and not synchronized; the store's end does not write it, as the
        // reopened one shows.
        store.setObject("late", PropertyList::makeString("never saved"));
    }

    LinuxUserDefaults reopened(path);
    ASSERT_NE(reopened.objectForKey("flag"), nullptr);
    EXPECT_TRUE(reopened.objectForKey("flag")->boolValue());
    std::string text;
    ASSERT_TRUE(reopened.stringForKey("text", text));
    EXPECT_EQ(text, "caf\xc3\xa9 & <tea>\r\n");
    EXPECT_FALSE(reopened.stringForKey("late", text));
}

TEST_F(LinuxUserDefaultsTest, BinaryStoreOpensAndIsSavedAsXml)
{
    BinaryPropertyListWriter writer;
    folder.write("config/brennmar/preferences.plist",
                 writer.finish(writer.dict({{"name", writer.utf16(u"caf\u00e9")}, {"count", writer.integer(40000)}})));
    LinuxUserDefaults store(path);
    std::string value;
    ASSERT_TRUE(store.stringForKey("name", value));
    // The UTF-16 unit 00E9 comes back as the two UTF-8 bytes C3 A9.
    EXPECT_EQ(value, "caf\xc3\xa9");
    ASSERT_TRUE(store.stringForKey("count", value));
    EXPECT_EQ(value, "40000");

    ASSERT_TRUE(store.synchronize());
    // Searching backwards from position 0 can match only at the very start, so 0 means the file
    // begins with the XML header. A missing file reads as "" and fails the check.
    EXPECT_EQ(TemporaryFolder::read(path).value_or("").rfind("<?xml", 0), 0u);
    LinuxUserDefaults reopened(path);
    ASSERT_TRUE(reopened.stringForKey("name", value));
    EXPECT_EQ(value, "caf\xc3\xa9");
}

TEST_F(LinuxUserDefaultsTest, NumbersReadAsStringsAndOtherValuesDoNot)
{
    folder.write("config/brennmar/preferences.plist",
                 "<plist version=\"1.0\"><dict><key>flag</key><true/><key>count</key><integer>3</integer>"
                 "<key>list</key><array/></dict></plist>");
    LinuxUserDefaults store(path);
    std::string value;
    ASSERT_TRUE(store.stringForKey("flag", value));
    // A boolean counts as a number here, true reading as "1", while the array below is refused.
    EXPECT_EQ(value, "1");
    ASSERT_TRUE(store.stringForKey("count", value));
    EXPECT_EQ(value, "3");
    EXPECT_FALSE(store.stringForKey("list", value));
    EXPECT_FALSE(store.stringForKey("missing", value));
}

TEST_F(LinuxUserDefaultsTest, DamagedFileGivesAnEmptyStoreThatCanBeSavedAgain)
{
    // A list cut off midway, a well-formed one whose root is an array instead of a dictionary, and
    // raw bytes. The length 9 is needed for the last, as its leading zero byte would otherwise end
    // the string at once.
    for (const std::string& damaged :
         {std::string("<plist><dict><key>a</key>"), std::string("<plist><array/></plist>"),
          std::string("\x00\x01garbage", 9)}) {
        folder.write("config/brennmar/preferences.plist", damaged);
        LinuxUserDefaults store(path);
        EXPECT_EQ(store.objectForKey("a"), nullptr);
        store.setObject("a", PropertyList::makeString("b"));
        ASSERT_TRUE(store.synchronize());
        LinuxUserDefaults reopened(path);
        ASSERT_NE(reopened.objectForKey("a"), nullptr);
    }
}

TEST_F(LinuxUserDefaultsTest, FailedSynchronizeKeepsTheOldFile)
{
    // A folder with a file inside takes the store's name, so the save cannot put a file in its
    // place.
    folder.makeFolder("config/brennmar/preferences.plist");
    folder.write("config/brennmar/preferences.plist/inside", "kept");
    LinuxUserDefaults store(path);
    store.setObject("a", PropertyList::makeString("b"));
    EXPECT_FALSE(store.synchronize());
    EXPECT_EQ(TemporaryFolder::read(path + "/inside"), "kept");
    // The failed save must leave no partly written file beside it.
    EXPECT_EQ(TemporaryFolder::entries(folder.file("config/brennmar")),
              std::vector<std::string>{"preferences.plist"});
}

TEST_F(LinuxUserDefaultsTest, StandardStoreLivesInTheConfigFolder)
{
    // Takes effect because the constructor has already forgotten any standard store opened with
    // another folder.
    ScopedEnvironment config("XDG_CONFIG_HOME", folder.file("config"));
    EXPECT_EQ(LinuxUserDefaults::standardUserDefaults()->path(), path);
}

}  // namespace
