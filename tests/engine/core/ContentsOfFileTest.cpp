/*
 * Checks strings and dictionaries loaded from files in a resource folder, and who owns the
 * results. The fixture fills a temporary bundle and names it through an environment variable.
 * Plain create calls leave the object to the autorelease pool, while the thread-safe one hands it
 * to the caller.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine.h"
#include "support/TemporaryFolder.h"

namespace {

// Containers and strings read through the file utilities' search paths.
class ContentsOfFileTest : public testing::Test
{
protected:
    ContentsOfFileTest() : m_resourceRoot("BRENNMAR_RESOURCES", bundle.path()), m_home("HOME", home.path())
    {
        // The explicit length of 11 keeps the NUL and "world"; without it the string would end
        // after "hello".
        bundle.write("words.txt", std::string("hello\0world", 11));
        bundle.write("colours.plist",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<plist version=\"1.0\"><dict><key>red</key><string>ff0000</string></dict></plist>\n");
        bundle.write("list.plist",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<plist version=\"1.0\"><array><string>a</string></array></plist>\n");
    }

    ~ContentsOfFileTest() override
    {
        // Both shared objects outlive a test, so they are purged here, before the folders
        // disappear.
        CCFileUtils::purgeFileUtils();
        CCPoolManager::purgePoolManager();
    }

    TemporaryFolder bundle;
    TemporaryFolder home;

private:
    ScopedEnvironment m_resourceRoot;
    ScopedEnvironment m_home;
};

TEST_F(ContentsOfFileTest, StringReadsTheWholeFileUpToItsFirstNul)
{
    CCString* text = CCString::createWithContentsOfFile("words.txt");
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->getCString(), "hello");
    EXPECT_EQ(text->retainCount(), 1u);  // held by the pool only

    EXPECT_EQ(CCString::createWithContentsOfFile("missing.txt"), nullptr);
    EXPECT_EQ(CCString::createWithContentsOfFile(nullptr), nullptr);
}

TEST_F(ContentsOfFileTest, DictionaryIsAutoreleasedUnlessThreadSafe)
{
    CCDictionary* dictionary = CCDictionary::createWithContentsOfFile("colours.plist");
    ASSERT_NE(dictionary, nullptr);
    EXPECT_STREQ(dictionary->valueForKey("red")->getCString(), "ff0000");

    CCDictionary* owned = CCDictionary::createWithContentsOfFileThreadSafe("colours.plist");
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(owned->count(), 1u);
    // Drains the pool, which ends the first dictionary; the second must survive with its one
    // reference and be released by hand.
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(owned->retainCount(), 1u);  // the pool never held it
    owned->release();
}

TEST_F(ContentsOfFileTest, DictionaryFailsForMissingOrNonDictionaryFiles)
{
    EXPECT_EQ(CCDictionary::createWithContentsOfFile("missing.plist"), nullptr);
    // A well-formed plist, but its root is an array.
    EXPECT_EQ(CCDictionary::createWithContentsOfFile("list.plist"), nullptr);
    EXPECT_EQ(CCDictionary::createWithContentsOfFileThreadSafe(nullptr), nullptr);
}

}  // namespace
