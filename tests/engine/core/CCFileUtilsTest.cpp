/*
 * Tests the file utilities against temporary folders: how a name becomes a path, how bytes come
 * out of files and zip archives, and how property lists are loaded and saved. Environment
 * variables lead the shared instance to these folders, so they must be set before it is fetched,
 * and it is purged after each test so that search paths, cached names and name mappings do not
 * carry over. A lookup tries the search paths in order and, within each, the resolution folders,
 * then remembers a hit. Small helpers turn buffers and containers into strings, which lets a table
 * of expected values cover contents and refusals alike.
 */
#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine.h"
#include "support/BinaryPropertyListWriter.h"
#include "support/TemporaryFolder.h"

namespace {

using Strings = std::vector<std::string>;

// A resource folder, a writable folder and a home, all temporary, for the shared instance.
class CCFileUtilsTest : public testing::Test
{
protected:
    // The three guards take their values from the folders, which are declared earlier and so
    // already exist. The body runs after the guards are in place, so the shared instance is
    // fetched with the variables set.
    CCFileUtilsTest()
        : m_resourceRoot("BRENNMAR_RESOURCES", bundle.path()),
          m_dataHome("XDG_DATA_HOME", home.file("data")),
          m_home("HOME", home.path())
    {
        utils = CCFileUtils::sharedFileUtils();
        writable = utils->getWritablePath();
    }

    ~CCFileUtilsTest() override
    {
        // A destructor body runs before the members are destroyed, so the instance goes away while
        // its folders and variables are still there.
        CCFileUtils::purgeFileUtils();
        // Lets go of the autoreleased objects that a test created, such as the dictionaries it
        // wrote to a file.
        CCPoolManager::purgePoolManager();
    }

    // The read-only resources and a folder holding the writable one.
    TemporaryFolder bundle;
    TemporaryFolder home;

private:
    // Members are destroyed in reverse order, so these guards end before the folders they point to
    // are removed.
    ScopedEnvironment m_resourceRoot;
    ScopedEnvironment m_dataHome;
    ScopedEnvironment m_home;

protected:
    // Borrowed from the singleton, and dangling once purgeFileUtils has run.
    CCFileUtils* utils = nullptr;
    // Ends in a slash, so tests append file names to it directly.
    std::string writable;

    // Writes a file into the writable folder, as a download would.
    std::string writeWritable(const std::string& name, const std::string& bytes = "w")
    {
        // This folder under home has to be the one getWritablePath reports. The returned full path
        // is compared as a string with what a lookup gives.
        return home.write("data/brennmar/" + name, bytes);
    }

    // The file's bytes, or "<null>" when getFileData gives null; the size must agree either way.
    std::string readWhole(const std::string& name)
    {
        // An unlikely start value shows whether a failed read sets the size to 0 or leaves it
        // untouched.
        unsigned long size = 12345;
        unsigned char* data = utils->getFileData(name.c_str(), "rb", &size);
        if (!data) {
            EXPECT_EQ(size, 0u) << name;
            return "<null>";
        }
        // Built from the size and not from a terminator, so bytes after an embedded null are
        // compared too.
        std::string bytes(reinterpret_cast<char*>(data), size);
        // The caller owns the buffer, and it was allocated as an array.
        delete[] data;
        return bytes;
    }
};

std::string plist(const std::string& body)
{
    // Supplies the wrapper only; the body goes in unescaped, so a test can pass broken markup on
    // purpose.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

CCString* stringAt(CCDictionary* dict, const char* key)
{
    // Null when the key is missing or holds something other than a string.
    return dynamic_cast<CCString*>(dict->objectForKey(key));
}

// Tests compare the result as an ordered list, so they rely on the dictionary iterating in the
// order its keys were inserted.
Strings keysOf(CCDictionary* dict)
{
    Strings keys;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(dict, element)
    {
        keys.push_back(element->getStrKey());
    }
    return keys;
}

TEST_F(CCFileUtilsTest, WritableFolderIsSearchedBeforeTheBundle)
{
    utils->setSearchPaths({writable});
    // The empty entry added at the end stands for the bundle root, which makes the bundle the last
    // place to be searched.
    EXPECT_EQ(utils->getSearchPaths(), (Strings{writable, ""}));

    const std::string downloaded = writeWritable("data/items.xml");
    // The same name in both places, so the next lookup shows which one wins; the quests file
    // exists in the bundle alone and shows the fall-through.
    bundle.write("data/items.xml", "bundled");
    const std::string onlyBundled = bundle.write("data/quests.xml", "bundled");

    EXPECT_EQ(utils->fullPathForFilename("data/items.xml"), downloaded);
    EXPECT_EQ(utils->fullPathForFilename("data/quests.xml"), onlyBundled);
    EXPECT_EQ(writable.back(), '/');
}

TEST_F(CCFileUtilsTest, LanguageFolderComesBeforeTheBundleRoot)
{
    utils->setSearchPaths({writable, "cn", writable});
    // A relative entry gets a trailing slash and is looked up inside the bundle. A path given
    // twice is kept twice.
    EXPECT_EQ(utils->getSearchPaths(), (Strings{writable, "cn/", writable, ""}));

    const std::string chinese = bundle.write("cn/fonts/title.fnt", "cn");
    bundle.write("fonts/title.fnt", "root");
    // The writable folder has no such file, so the search moves on to cn/ and finds it there
    // before it reaches the bundle root.
    EXPECT_EQ(utils->fullPathForFilename("fonts/title.fnt"), chinese);

    // The file's own folders go between the search path and the file.
    const std::string icon = writeWritable("ui/icons/a.png");
    EXPECT_EQ(utils->fullPathForFilename("ui/icons/a.png"), icon);
}

// Both lists follow the same rules: a missing trailing slash is added, order and duplicates are
// kept, and an empty entry is appended unless one was given. So {"", "a"} becomes {"", "a/"} with
// nothing added at the end.
TEST_F(CCFileUtilsTest, SearchPathsAndResolutionOrdersAreNormalised)
{
    const struct
    {
        Strings given;
        Strings expected;
    } paths[] = {
        {{}, {""}},
        {{"a", "b/"}, {"a/", "b/", ""}},
        {{"/abs/dir"}, {"/abs/dir/", ""}},
        {{"", "a"}, {"", "a/"}},
        {{"/w/", "/w/"}, {"/w/", "/w/", ""}},
    };
    for (const auto& c : paths) {
        utils->setSearchPaths(c.given);
        EXPECT_EQ(utils->getSearchPaths(), c.expected);
    }

    const struct
    {
        Strings given;
        Strings expected;
    } orders[] = {
        {{}, {""}},
        {{"hd"}, {"hd/", ""}},
        {{"", "hd"}, {"", "hd/"}},
        {{"hd/", "sd"}, {"hd/", "sd/", ""}},
    };
    for (const auto& c : orders) {
        utils->setSearchResolutionsOrder(c.given);
        EXPECT_EQ(utils->getSearchResolutionsOrder(), c.expected);
    }
    // Appending changes nothing else: the entry goes behind the empty one and gets no slash,
    // unlike entries passed as a whole list.
    utils->addSearchResolutionsOrder("ipad");
    EXPECT_EQ(utils->getSearchResolutionsOrder(), (Strings{"hd/", "sd/", "", "ipad"}));
}

TEST_F(CCFileUtilsTest, SearchPathsOuterResolutionOrdersInner)
{
    utils->setSearchPaths({writable});
    utils->setSearchResolutionsOrder({"hd"});
    // The resolution folder goes between the file's own folder and its name: ui/ + hd/ +
    // button.png.
    const std::string bundledHd = bundle.write("ui/hd/button.png", "hd");
    EXPECT_EQ(utils->fullPathForFilename("ui/button.png"), bundledHd);

    // A plain copy in an earlier search path beats a resolution copy in a later one.
    utils->purgeCachedEntries();
    const std::string downloaded = writeWritable("ui/button.png");
    EXPECT_EQ(utils->fullPathForFilename("ui/button.png"), downloaded);
}

TEST_F(CCFileUtilsTest, ResolvedNamesStayCachedUntilPurged)
{
    utils->setSearchPaths({writable});
    const std::string bundled = bundle.write("a.png", "bundled");
    EXPECT_EQ(utils->fullPathForFilename("a.png"), bundled);

    const std::string downloaded = writeWritable("a.png");
    // With the file gone from disk, getting its path back proves that a cached name is returned
    // without looking at the disk again.
    ASSERT_EQ(unlink(bundled.c_str()), 0);
    EXPECT_EQ(utils->fullPathForFilename("a.png"), bundled);

    utils->purgeCachedEntries();
    EXPECT_EQ(utils->fullPathForFilename("a.png"), downloaded);

    // Misses are not cached: a file that appears later is found at the next request.
    EXPECT_EQ(utils->fullPathForFilename("late.png"), "late.png");
    const std::string late = bundle.write("late.png", "x");
    EXPECT_EQ(utils->fullPathForFilename("late.png"), late);

    // Absolute names are taken as they are, without any test.
    EXPECT_EQ(utils->fullPathForFilename("/no/such/file.png"), "/no/such/file.png");
}

// An existence check does not walk the search paths: a relative name is tested against the bundle,
// an absolute one as it stands.
TEST_F(CCFileUtilsTest, RelativeNamesExistOnlyInsideTheBundle)
{
    const std::string downloaded = writeWritable("only-downloaded.txt");
    bundle.write("x/y.txt", "x");

    EXPECT_FALSE(utils->isFileExist(""));
    EXPECT_TRUE(utils->isFileExist(downloaded));
    EXPECT_FALSE(utils->isFileExist(writable + "missing.txt"));
    // The file is there, but in the writable folder, so only its absolute path finds it.
    EXPECT_FALSE(utils->isFileExist("only-downloaded.txt"));
    EXPECT_TRUE(utils->isFileExist("x/y.txt"));
    EXPECT_FALSE(utils->isFileExist("x/z.txt"));

    EXPECT_TRUE(utils->isAbsolutePath("/a"));
    EXPECT_TRUE(utils->isAbsolutePath("~/a"));
    EXPECT_FALSE(utils->isAbsolutePath("a/b"));
    EXPECT_FALSE(utils->isAbsolutePath(""));
}

// Keeps the second name up to its last slash and appends the first; with no slash the first name
// stands alone. None of these files exist, so no disk test is involved.
TEST_F(CCFileUtilsTest, FullPathFromRelativeFileTakesTheFolderOfTheOtherFile)
{
    EXPECT_STREQ(utils->fullPathFromRelativeFile("sheet.png", "ui/sheet.plist"), "ui/sheet.png");
    EXPECT_STREQ(utils->fullPathFromRelativeFile("sheet.png", "sheet.plist"), "sheet.png");
    EXPECT_STREQ(utils->fullPathFromRelativeFile("font.png", "/abs/fonts/a.fnt"), "/abs/fonts/font.png");
}

TEST_F(CCFileUtilsTest, ReadsWholeFilesAndRefusesWhatIsNotOne)
{
    utils->setSearchPaths({writable});
    // The explicit length keeps the null byte and the b; without it the string would end after the
    // a.
    writeWritable("data/a.bin", std::string("a\0b", 3));
    bundle.write("empty.txt", "");
    bundle.makeFolder("folder");
    const std::string fifo = bundle.file("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A sparse file: big on paper, costs nothing on disk.
    const std::string huge = bundle.write("huge.bin", "");
    // One byte above the limit, so the read must be refused for its size alone.
    ASSERT_EQ(truncate(huge.c_str(), static_cast<off_t>(kCCMaxFileDataLength) + 1), 0);

    // Expecting "" and expecting "<null>" are different things: an empty file is a successful
    // read, a refused one gives no buffer.
    const struct
    {
        std::string name;
        std::string expected;
    } cases[] = {
        {"data/a.bin", std::string("a\0b", 3)},
        {"empty.txt", ""},
        {"missing.txt", "<null>"},
        {"folder", "<null>"},
        // Opening a pipe for reading would block until a writer comes.
        {"pipe", "<null>"},
        {"huge.bin", "<null>"},
    };
    for (const auto& c : cases) EXPECT_EQ(readWhole(c.name), c.expected) << c.name;
}

// The text helper already shows empty contents; here the buffer itself must not be null, since
// null is how a failed read is reported. Even with size 0 it must be freed.
TEST_F(CCFileUtilsTest, EmptyFileGivesABufferOfSizeZero)
{
    bundle.write("empty.txt", "");
    unsigned long size = 99;
    unsigned char* data = utils->getFileData("empty.txt", "rb", &size);
    EXPECT_NE(data, nullptr);
    EXPECT_EQ(size, 0u);
    delete[] data;
}

TEST_F(CCFileUtilsTest, ReadsZipMembersAndChecksWhatTheArchiveClaims)
{
    const std::string archive = home.file("archive.zip");
    zipFile zip = zipOpen(archive.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    zip_fileinfo info = {};
    // Five thousand equal letters compress to far fewer bytes, so a reader that used the
    // compressed size would return a visibly short text.
    const std::string text(5000, 'z');
    ASSERT_EQ(zipOpenNewFileInZip(zip, "dir/a.txt", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9),
              ZIP_OK);
    zipWriteInFileInZip(zip, text.data(), static_cast<unsigned int>(text.size()));
    zipCloseFileInZip(zip);
    // Opened and closed without writing, which gives a member of length zero.
    ASSERT_EQ(zipOpenNewFileInZip(zip, "empty", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9),
              ZIP_OK);
    zipCloseFileInZip(zip);

    // Stored members written raw, so their recorded size and checksum can lie.
    const auto addRaw = [&](const char* name, const std::string& data, uLong claimedSize, uLong crc) {
        ASSERT_EQ(zipOpenNewFileInZip2(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 1), ZIP_OK);
        zipWriteInFileInZip(zip, data.data(), static_cast<unsigned int>(data.size()));
        zipCloseFileInZipRaw(zip, claimedSize, crc);
    };
    const std::string ten = "0123456789";
    const uLong tenCrc = crc32(0, reinterpret_cast<const Bytef*>(ten.data()), 10);
    addRaw("stored", ten, 10, tenCrc);
    // Ten bytes are there but a hundred are promised, so reading to the promised size comes up
    // short.
    addRaw("claims-more", ten, 100, tenCrc);
    addRaw("claims-huge", ten, 1u << 30, tenCrc);
    // Size and contents are right; one flipped bit in the recorded checksum has to be enough for a
    // refusal.
    addRaw("bad-crc", ten, 10, tenCrc ^ 1);
    // Honest but too big: a few hundred kilobytes that inflate past the bound.
    ASSERT_EQ(zipOpenNewFileInZip(zip, "bomb", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1),
              ZIP_OK);
    const std::string zeros(1 << 20, '\0');
    // Writes the limit plus one byte in pieces of at most one mebibyte, so the full contents never
    // have to be in memory; the last piece is whatever is left.
    for (size_t left = kCCMaxFileDataLength + 1; left > 0;) {
        const size_t take = std::min(left, zeros.size());
        zipWriteInFileInZip(zip, zeros.data(), static_cast<unsigned int>(take));
        left -= take;
    }
    zipCloseFileInZip(zip);
    // Closing writes the central directory, without which the members could not be found.
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
    const std::string missingArchive = home.file("missing.zip");

    // Member names are matched with case, so DIR/A.TXT is not found. Empty, null and nonexistent
    // arguments must give the same null as damaged members, and never a crash.
    const struct
    {
        const char* archive;
        const char* member;
        std::string expected;
    } cases[] = {
        {archive.c_str(), "dir/a.txt", text},
        {archive.c_str(), "empty", ""},
        {archive.c_str(), "stored", ten},
        {archive.c_str(), "DIR/A.TXT", "<null>"},
        {archive.c_str(), "missing", "<null>"},
        {archive.c_str(), "claims-more", "<null>"},
        {archive.c_str(), "claims-huge", "<null>"},
        {archive.c_str(), "bad-crc", "<null>"},
        {archive.c_str(), "bomb", "<null>"},
        {"", "dir/a.txt", "<null>"},
        {nullptr, "dir/a.txt", "<null>"},
        {archive.c_str(), nullptr, "<null>"},
        {missingArchive.c_str(), "dir/a.txt", "<null>"},
    };
    for (const auto& c : cases) {
        // Null names are replaced first, because a std::string must not be built from a null
        // pointer.
        const std::string label =
            std::string(c.archive ? c.archive : "(null)") + " " + (c.member ? c.member : "");
        unsigned long size = 12345;
        unsigned char* data = utils->getFileDataFromZip(c.archive, c.member, &size);
        // A null result is right only where "<null>" is expected, and it must come with a size of
        // 0. The continue keeps the comparison below from reading a null buffer.
        if (!data) {
            EXPECT_EQ(size, 0u) << label;
            EXPECT_EQ(c.expected, "<null>") << label;
            continue;
        }
        EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), c.expected) << label;
        delete[] data;
    }
}

TEST_F(CCFileUtilsTest, LookupDictionaryMapsNamesOnlyForVersionOne)
{
    // Left open at the end: the outer dictionary is closed by the text appended below, after the
    // version has been added.
    const std::string mapping =
        "<dict><key>filenames</key><dict>"
        "<key>old.png</key><string>new.png</string>"
        "<key>blank.png</key><string></string></dict>";
    bundle.write("v1.plist", plist(mapping + "<key>metadata</key><dict><key>version</key><integer>1</integer>"
                                             "</dict></dict>"));
    bundle.write("v2.plist",
                 plist("<dict><key>filenames</key><dict><key>old.png</key><string>other.png</string>"
                       "</dict><key>metadata</key><dict><key>version</key><integer>2</integer></dict>"
                       "</dict>"));
    bundle.write(
        "no-names.plist",
        plist("<dict><key>metadata</key><dict><key>version</key><integer>1</integer></dict></dict>"));
    // Both the old and the new file exist, so getting the new one shows that the mapping was
    // applied and was not a fallback for a missing file.
    const std::string replacement = bundle.write("new.png", "new");
    bundle.write("old.png", "old");

    utils->loadFilenameLookupDictionaryFromFile("v1.plist");
    EXPECT_EQ(utils->getNewFilename("old.png"), "new.png");
    // A mapping to an empty name counts as none, and so does a name that is not in the table.
    EXPECT_EQ(utils->getNewFilename("blank.png"), "blank.png");
    EXPECT_EQ(utils->getNewFilename("other.png"), "other.png");
    EXPECT_EQ(utils->fullPathForFilename("old.png"), replacement);
    // Only the file name is mapped; the folder still comes from the second argument, and
    // ui/new.png need not exist.
    EXPECT_STREQ(utils->fullPathFromRelativeFile("old.png", "ui/x.plist"), "ui/new.png");

    // Another version leaves the mapping alone; version 1 without names clears it.
    utils->loadFilenameLookupDictionaryFromFile("v2.plist");
    // The version 2 file maps old.png to other.png; seeing new.png shows that its table was not
    // taken.
    EXPECT_EQ(utils->getNewFilename("old.png"), "new.png");
    utils->loadFilenameLookupDictionaryFromFile("no-names.plist");
    EXPECT_EQ(utils->getNewFilename("old.png"), "old.png");
}

// Every kind of value, nested.
const char* const kContainers = R"(<dict>
    <key>name</key><string> Hero &amp; Co </string>
    <key>count</key><integer>42</integer>
    <key>scale</key><real>2.5</real>
    <key>on</key><true/>
    <key>off</key><false/>
    <key>when</key><date>2013-01-01T00:00:00Z</date>
    <key>blob</key><data>AAEC</data>
    <key>list</key><array><string>a</string><integer>-7</integer><date>2013-01-01T00:00:00Z</date>
                          <dict><key>k</key><string>v</string></dict></array>
    <key>nested</key><dict><key>inner</key><dict/></dict>
</dict>)";

TEST_F(CCFileUtilsTest, ReadsPropertyListsIntoContainers)
{
    bundle.write("sheet.plist", plist(kContainers));

    CCDictionary* dict = utils->createCCDictionaryWithContentsOfFile("sheet.plist");
    ASSERT_NE(dict, nullptr);
    // The caller gets the one reference and must release it.
    EXPECT_EQ(dict->retainCount(), 1u);
    // Dates and data have no counterpart in the containers, so "when" and "blob" are dropped along
    // with their keys.
    EXPECT_EQ(keysOf(dict), (Strings{"name", "count", "scale", "on", "off", "list", "nested"}));
    // Entities are decoded, and the spaces at both ends of the string are kept.
    EXPECT_EQ(stringAt(dict, "name")->m_sString, " Hero & Co ");
    // Each scalar arrives as a CCString, whatever its type in the file; booleans become "1" and
    // "0".
    EXPECT_EQ(stringAt(dict, "count")->intValue(), 42);
    EXPECT_FLOAT_EQ(stringAt(dict, "scale")->floatValue(), 2.5f);
    EXPECT_EQ(stringAt(dict, "on")->m_sString, "1");
    EXPECT_EQ(stringAt(dict, "off")->m_sString, "0");

    auto* list = dynamic_cast<CCArray*>(dict->objectForKey("list"));
    ASSERT_NE(list, nullptr);
    // The file lists four entries, but the date is dropped, so the dictionary moves up to index 2.
    ASSERT_EQ(list->count(), 3u);
    EXPECT_EQ(static_cast<CCString*>(list->objectAtIndex(0))->m_sString, "a");
    EXPECT_EQ(static_cast<CCString*>(list->objectAtIndex(1))->intValue(), -7);
    auto* inList = dynamic_cast<CCDictionary*>(list->objectAtIndex(2));
    ASSERT_NE(inList, nullptr);
    EXPECT_EQ(stringAt(inList, "k")->m_sString, "v");
    // Held by the outer dictionary alone: a higher count would mean that the reader kept a
    // reference and leaked the list.
    EXPECT_EQ(list->retainCount(), 1u);

    auto* nested = dynamic_cast<CCDictionary*>(dict->objectForKey("nested"));
    ASSERT_NE(nested, nullptr);
    auto* inner = dynamic_cast<CCDictionary*>(nested->objectForKey("inner"));
    ASSERT_NE(inner, nullptr);
    // An empty dictionary is kept as a value and not dropped.
    EXPECT_EQ(inner->count(), 0u);
    dict->release();
}

TEST_F(CCFileUtilsTest, PropertyListsOfTheWrongShapeGiveNullOrAnEmptyArray)
{
    bundle.write("array.plist", plist("<array><string>a</string><true/><data>AA==</data></array>"));
    bundle.write("broken.plist", plist("<dict><key>a</key><string>b</string>"));
    // Well-formed markup, but a key without a value; this makes the whole file unreadable, not
    // just the one entry.
    bundle.write("odd.plist", plist("<dict><key>a</key></dict>"));

    for (const char* name : {"array.plist", "broken.plist", "odd.plist", "missing.plist"}) {
        EXPECT_EQ(utils->createCCDictionaryWithContentsOfFile(name), nullptr) << name;
    }

    CCArray* array = utils->createCCArrayWithContentsOfFile("array.plist");
    ASSERT_NE(array, nullptr);
    // The data entry is dropped, which leaves the string and the boolean as "1".
    ASSERT_EQ(array->count(), 2u);
    EXPECT_EQ(static_cast<CCString*>(array->objectAtIndex(1))->m_sString, "1");
    array->release();

    // Unlike the dictionary call, which gives null, the array call answers a failure with an empty
    // array that still has to be released.
    for (const char* name : {"broken.plist", "missing.plist"}) {
        CCArray* empty = utils->createCCArrayWithContentsOfFile(name);
        ASSERT_NE(empty, nullptr) << name;
        EXPECT_EQ(empty->count(), 0u) << name;
        empty->release();
    }
}

// Strings quoted, arrays in brackets, dictionaries in braces with their keys in order.
std::string describe(CCObject* object)
{
    // A comma follows each element, the last one too, so a list reads ["a","1",]. A null or any
    // other type ends up as "<other>".
    if (auto* string = dynamic_cast<CCString*>(object)) return "\"" + string->m_sString + "\"";
    std::string text;
    if (auto* array = dynamic_cast<CCArray*>(object)) {
        for (unsigned int i = 0; i < array->count(); ++i) text += describe(array->objectAtIndex(i)) + ",";
        return "[" + text + "]";
    }
    if (auto* dict = dynamic_cast<CCDictionary*>(object)) {
        // Keys are taken in iteration order, so two dictionaries with equal entries in a different
        // order give different texts.
        for (const std::string& key : keysOf(dict)) text += key + "=" + describe(dict->objectForKey(key)) + ",";
        return "{" + text + "}";
    }
    return "<other>";
}

TEST_F(CCFileUtilsTest, BinaryPropertyListsLoadLikeTheirXmlTwins)
{
    bundle.write("twin.plist", plist(kContainers));
    BinaryPropertyListWriter w;
    // Binary property lists count seconds from the start of 2001: 4383 days of 86400 seconds reach
    // 2013-01-01, the date in the XML twin. The one object is referenced twice below, which also
    // covers shared references.
    const BinaryPropertyListWriter::Ref when = w.date(378691200);
    // Mirrors the XML text entry by entry and in the same order, since the comparison depends on
    // key order. It mixes ASCII and UTF-16 strings so that both encodings are read.
    const std::string binary = w.finish(w.dict({
        {"name", w.ascii(" Hero & Co ")},
        {"count", w.integer(42)},
        {"scale", w.real32(2.5f)},
        {"on", w.boolean(true)},
        {"off", w.boolean(false)},
        {"when", when},
        {"blob", w.data(std::string("\0\1\2", 3))},
        {"list", w.array({w.utf16(u"a"), w.integer(-7), when, w.dict({{"k", w.ascii("v")}})})},
        {"nested", w.dict({{"inner", w.dict(std::vector<std::pair<uint64_t, uint64_t>>{})}})},
    }));
    // The name says nothing: the magic makes it binary.
    bundle.write("twin-binary.xml", binary);

    CCDictionary* fromXml = utils->createCCDictionaryWithContentsOfFile("twin.plist");
    CCDictionary* fromBinary = utils->createCCDictionaryWithContentsOfFile("twin-binary.xml");
    ASSERT_NE(fromXml, nullptr);
    ASSERT_NE(fromBinary, nullptr);
    // Equal texts mean that numbers are formatted alike too: the binary 2.5 must read as the "2.5"
    // written in the XML.
    EXPECT_EQ(describe(fromBinary), describe(fromXml));
    EXPECT_EQ(fromBinary->retainCount(), 1u);
    fromXml->release();
    fromBinary->release();

    // Arrays too; a dictionary at the top is no array, and an array no dictionary.
    bundle.write("list.plist", plist("<array><string>a</string><true/><data>AA==</data><real>0.1</real></array>"));
    BinaryPropertyListWriter list;
    bundle.write("list-binary.plist",
                 list.finish(list.array({list.ascii("a"), list.boolean(true), list.data(std::string(1, '\0')),
                                         list.real32(0.1f)})));
    CCArray* arrayFromXml = utils->createCCArrayWithContentsOfFile("list.plist");
    CCArray* arrayFromBinary = utils->createCCArrayWithContentsOfFile("list-binary.plist");
    EXPECT_EQ(describe(arrayFromBinary), describe(arrayFromXml));
    // The nearest 32-bit float to 0.1 is about 0.1000000015, so the reader must format it briefly
    // to match the XML text. The data entry is missing in both.
    EXPECT_EQ(describe(arrayFromBinary), "[\"a\",\"1\",\"0.1\",]");
    arrayFromXml->release();
    arrayFromBinary->release();
    EXPECT_EQ(utils->createCCDictionaryWithContentsOfFile("list-binary.plist"), nullptr);
    CCArray* notAnArray = utils->createCCArrayWithContentsOfFile("twin-binary.xml");
    EXPECT_EQ(notAnArray->count(), 0u);
    notAnArray->release();

    // A damaged binary file is no list at all.
    bundle.write("cut.plist", binary.substr(0, binary.size() - 1));
    EXPECT_EQ(utils->createCCDictionaryWithContentsOfFile("cut.plist"), nullptr);
    CCArray* empty = utils->createCCArrayWithContentsOfFile("cut.plist");
    EXPECT_EQ(empty->count(), 0u);
    empty->release();
}

TEST_F(CCFileUtilsTest, WritesPropertyListsThatReadBack)
{
    CCDictionary* dict = CCDictionary::create();
    // Holds characters that need escaping in XML. The carriage return matters most: an XML parser
    // turns a literal CR LF into LF, so it survives only if it is written as a character
    // reference.
    dict->setObject(CCString::create("<tag> & \"quotes\"\r\n"), "name");
    // Only strings, arrays and dictionaries are written; an integer object is left out together
    // with its key, and likewise in the list below.
    dict->setObject(CCInteger::create(3), "skipped");
    CCArray* list = CCArray::create();
    list->addObject(CCString::create("first"));
    list->addObject(CCInteger::create(4));
    CCDictionary* inList = CCDictionary::create();
    inList->setObject(CCString::create("v"), "k");
    list->addObject(inList);
    dict->setObject(list, "list");
    dict->setObject(CCDictionary::create(), "empty");

    const std::string path = writable + "saved.plist";
    // An existing file must be replaced as a whole, not refused or appended to.
    home.write("data/brennmar/saved.plist", "old contents");
    ASSERT_TRUE(utils->writeToFile(dict, path));

    CCDictionary* back = utils->createCCDictionaryWithContentsOfFile(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(keysOf(back), (Strings{"name", "list", "empty"}));
    EXPECT_EQ(stringAt(back, "name")->m_sString, "<tag> & \"quotes\"\r\n");
    auto* backList = dynamic_cast<CCArray*>(back->objectForKey("list"));
    ASSERT_NE(backList, nullptr);
    // Three objects went in, but the integer was left out, so the inner dictionary is read back at
    // index 1.
    ASSERT_EQ(backList->count(), 2u);
    EXPECT_EQ(stringAt(dynamic_cast<CCDictionary*>(backList->objectAtIndex(1)), "k")->m_sString, "v");
    back->release();

    // A null dictionary is not an error: it writes a readable list with no entries over the
    // previous one.
    ASSERT_TRUE(utils->writeToFile(nullptr, path));
    back = utils->createCCDictionaryWithContentsOfFile(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->count(), 0u);
    back->release();
}

TEST_F(CCFileUtilsTest, WriteFailuresAreReportedAndLeaveNoTemporaryFiles)
{
    CCDictionary* dict = CCDictionary::create();
    dict->setObject(CCString::create("v"), "k");

    // Missing parent folders are not created; the write fails instead.
    EXPECT_FALSE(utils->writeToFile(dict, writable + "no/such/folder/a.plist"));

    // The rename over a folder fails after the temporary file was written.
    const std::string folder = home.makeFolder("data/brennmar/taken");
    // The file inside makes the folder non-empty, so a rename cannot replace it, and it shows
    // afterwards that the contents survived.
    home.write("data/brennmar/taken/inside.txt", "kept");
    // The folder path ends in a slash; cutting it off makes the target the name of the folder
    // itself.
    EXPECT_FALSE(utils->writeToFile(dict, folder.substr(0, folder.size() - 1)));
    EXPECT_EQ(TemporaryFolder::read(folder + "inside.txt"), "kept");

    // Nothing but the folder is listed, so the failed rename did not leave its temporary file
    // behind.
    EXPECT_EQ(TemporaryFolder::entries(writable), Strings{"taken"});
}

TEST_F(CCFileUtilsTest, PurgeGivesAFreshInstance)
{
    utils->setSearchPaths({writable, "cn"});
    utils->setSearchResolutionsOrder({"hd"});
    // From here on the fixture's pointer is dangling, so the checks go through a newly fetched
    // instance.
    CCFileUtils::purgeFileUtils();

    CCFileUtils* fresh = CCFileUtils::sharedFileUtils();
    // A new instance starts with the single empty entry in both lists: the bundle root and no
    // resolution folder.
    EXPECT_EQ(fresh->getSearchPaths(), Strings{""});
    EXPECT_EQ(fresh->getSearchResolutionsOrder(), Strings{""});
}

}  // namespace
