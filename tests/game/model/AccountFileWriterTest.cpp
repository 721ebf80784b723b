#include <gtest/gtest.h>

#include <string>

#include "game/data/DataTestSupport.h"
#include "model/account/AccountFileWriter.h"

namespace {

constexpr const char* kName = "accounts.xml";

// Big enough that a write takes a while and later saves queue up behind it; all of one length.
std::string version(int number)
{
    return "<accounts version=\"" + std::to_string(1000 + number) + "\">" + std::string(64 * 1024, 'x') +
           "</accounts>";
}

TEST(AccountFileWriterTest, ManySavesEndWithTheLastAndEachReadSeesAWholeOne)
{
    TemporaryFolder folder;
    const std::string path = folder.file(kName);
    AccountFileWriter writer;
    for (int i = 0; i < 60; ++i) {
        writer.write(folder.path(), kName, version(i));
        // While the saves run, the file is missing or some save whole, never a part of one.
        if (const auto now = TemporaryFolder::read(path)) {
            EXPECT_EQ(now->size(), version(0).size());
            EXPECT_EQ(now->substr(now->size() - 11), "</accounts>");
        }
    }
    ASSERT_TRUE(writer.wait());
    EXPECT_EQ(TemporaryFolder::read(path), version(59));
    EXPECT_EQ(TemporaryFolder::entries(folder.path()).size(), 1u);  // no temporary file left

    // After a wait, the next save starts the writing again.
    writer.write(folder.path(), kName, version(60));
    ASSERT_TRUE(writer.wait());
    EXPECT_EQ(TemporaryFolder::read(path), version(60));
}

TEST(AccountFileWriterTest, TheLastSaveIsWrittenBeforeTheWriterGoes)
{
    TemporaryFolder folder;
    {
        AccountFileWriter writer;
        writer.write(folder.path(), kName, version(1));
        writer.write(folder.path(), kName, version(2));
    }
    EXPECT_EQ(TemporaryFolder::read(folder.file(kName)), version(2));
}

TEST(AccountFileWriterTest, AFailedSaveIsLoggedOnceAndTheNextOneLands)
{
    TemporaryFolder folder;
    AccountFileWriter writer;
    // A folder stands where the file goes: the rename cannot replace it.
    folder.makeFolder(std::string(kName) + "/");
    {
        CapturedLog log;
        writer.write(folder.path(), kName, "<accounts password=\"secret\"/>");
        EXPECT_FALSE(writer.wait());
        const std::string logged = log.take();
        EXPECT_NE(logged.find("cannot save the accounts in " + folder.path()), std::string::npos) << logged;
        EXPECT_EQ(logged.find("secret"), std::string::npos);
    }
    EXPECT_TRUE(writer.wait());  // the failure is reported to one wait

    writer.write(folder.path(), "other.xml", version(3));
    EXPECT_TRUE(writer.wait());
    EXPECT_EQ(TemporaryFolder::read(folder.file("other.xml")), version(3));
    EXPECT_EQ(TemporaryFolder::entries(folder.path()).size(), 2u);  // the temporary file went
}

}  // namespace
