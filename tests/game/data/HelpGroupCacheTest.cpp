/*
 * Checks the help index and the topic files it points to. The shared cache reads help_groups.xml
 * into groups whose items name a topic and its file; a Help object then reads one such file into a
 * title and a list of text, heading and image items. The tests flatten both into lines of text and
 * compare those. In both kinds of file a bad element ends the reading and the load reports
 * failure, but what came before it stays.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/help/Help.h"
#include "data/help/HelpGroup.h"
#include "data/help/HelpGroupCache.h"
#include "data/help/HelpGroupItem.h"
#include "data/help/HelpItemImage.h"
#include "data/help/HelpItemText.h"
#include "data/help/HelpItemTitle.h"
#include "engine.h"
#include "game/data/CacheTestSupport.h"
#include "game/data/DataTestSupport.h"

namespace {

class HelpGroupCacheTest : public testing::Test
{
protected:
    // The purge gives each test a cache that has not been loaded; the pop then frees whatever was
    // autoreleased on the way.
    void TearDown() override
    {
        HelpGroupCache::purgeSharedHelpGroupCache();
        CCPoolManager::sharedPoolManager()->pop();
    }

    static HelpGroupCache* cache() { return HelpGroupCache::sharedHelpGroupCache(); }

    // "group: topic=file, ..." per group.
    static std::vector<std::string> index()
    {
        std::vector<std::string> result;
        CCArray* groups = cache()->getGroups();
        // The groups are null until the first load, which yields an empty list here and not a
        // crash.
        for (unsigned int i = 0; groups != nullptr && i < groups->count(); ++i) {
            auto* group = static_cast<HelpGroup*>(groups->objectAtIndex(i));
            std::string line = std::string(group->getName()->getCString()) + ":";
            for (unsigned int j = 0; j < group->getItems()->count(); ++j) {
                auto* item = static_cast<HelpGroupItem*>(group->getItems()->objectAtIndex(j));
                // Checked on the side whenever an index is listed: an item must point back to the
                // group that holds it.
                EXPECT_EQ(item->getGroup(), group);
                line +=
                    std::string(" ") + item->getName()->getCString() + "=" + item->getFile()->getCString();
            }
            result.push_back(line);
        }
        return result;
    }

    // The topic's items as "text:...", "title:..." and "image:...".
    static std::vector<std::string> items(Help* help)
    {
        std::vector<std::string> result;
        for (unsigned int i = 0; i < help->getItems()->count(); ++i) {
            CCObject* item = help->getItems()->objectAtIndex(i);
            // An item of some other class would be left out without notice, so a new kind of item
            // needs a branch here before the tests can see it.
            if (auto* text = dynamic_cast<HelpItemText*>(item)) {
                result.push_back(std::string("text:") + text->getText()->getCString());
            } else if (auto* title = dynamic_cast<HelpItemTitle*>(item)) {
                result.push_back(std::string("title:") + title->getText()->getCString());
            } else if (auto* image = dynamic_cast<HelpItemImage*>(item)) {
                result.push_back(std::string("image:") + image->getImageName()->getCString());
            }
        }
        return result;
    }

    // Wraps the children in a help root titled T. Passing an empty title string leaves the
    // attribute out, which makes a topic without a title.
    static std::string topic(const std::string& children, const std::string& title = "title=\"T\"")
    {
        return dataFile("help", children, title);
    }
};

TEST_F(HelpGroupCacheTest, TheSampleIndexAndATopicFileReadFromIt)
{
    SampleBundle bundle;
    EXPECT_EQ(cache()->getGroups(), nullptr);
    ASSERT_EQ(cache()->load(), 1);
    const std::vector<std::string> expected{"City: Buildings=help_buildings.hlp Resources=help_resources.hlp",
                                            "World: Marches=help_marches.hlp"};
    EXPECT_EQ(index(), expected);

    // Every topic of the index is in the bundle; the first reads in document order.
    for (unsigned int i = 0; i < cache()->getGroups()->count(); ++i) {
        CCArray* topics = static_cast<HelpGroup*>(cache()->getGroups()->objectAtIndex(i))->getItems();
        for (unsigned int j = 0; j < topics->count(); ++j) {
            auto* help = new Help();
            const char* file = static_cast<HelpGroupItem*>(topics->objectAtIndex(j))->getFile()->getCString();
            // An expectation and not an assertion, so one run names all the topic files that fail
            // to read.
            EXPECT_EQ(help->initWithFile(file), 1) << file;
            help->release();
        }
    }
    auto* help = new Help();
    // An assertion, because the lines below use the title and the items without checking them.
    ASSERT_EQ(help->initWithFile("help_buildings.hlp"), 1);
    EXPECT_STREQ(help->getTitle()->getCString(), "Buildings");
    EXPECT_EQ(items(help),
              (std::vector<std::string>{
                  "title:Building and upgrading",
                  "text:Tap an empty plot to build. Each level needs resources and time.",
                  "image:help_building.png", "text:The stronghold's level limits every other building."}));
    // The casts rely on the order compared above: heading, paragraph, image.
    auto* heading = static_cast<HelpItemTitle*>(help->getItems()->objectAtIndex(0));
    auto* paragraph = static_cast<HelpItemText*>(help->getItems()->objectAtIndex(1));
    auto* image = static_cast<HelpItemImage*>(help->getItems()->objectAtIndex(2));
    EXPECT_FLOAT_EQ(heading->getFontSize(), 0.04896f);
    // A channel is at most 255, so the sum reaches 765 only when all three are full: the heading
    // is white.
    EXPECT_EQ(heading->getColor().r + heading->getColor().g + heading->getColor().b, 3 * 255);
    EXPECT_FLOAT_EQ(paragraph->getFontSize(), 0.05f);
    EXPECT_EQ(paragraph->getAlignment(), 0);
    EXPECT_EQ(paragraph->getColor().b, 255);
    EXPECT_EQ(image->getAlignment(), 1);
    EXPECT_FLOAT_EQ(image->getScale(), 0.8f);
    help->release();

    // Loading again must replace the groups; appending would list City and World twice.
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_EQ(index(), expected);

    // A downloaded topic file wins over the bundle's.
    bundle.download("help_resources.hlp", topic("<help_text content=\"new\"/>", "title=\"Fresh\""));
    help = new Help();
    ASSERT_EQ(help->initWithFile("help_resources.hlp"), 1);
    EXPECT_STREQ(help->getTitle()->getCString(), "Fresh");
    // The downloaded file stands in for the bundle's as a whole. Nothing of the sample's topic is
    // merged into it.
    EXPECT_EQ(items(help), (std::vector<std::string>{"text:new"}));
    help->release();
}

TEST_F(HelpGroupCacheTest, TopicFiles)
{
    GameFolders folders;
    struct Case
    {
        const char* name;
        std::string bytes;
        int result;
        const char* title;
        std::vector<std::string> items;
    };
    // Elements of other names are skipped, and a topic without items is valid. In the cut file the
    // image lacks its attributes, so a and b stay and c is never reached. The title comes before
    // the items: it survives a bad item, and without it no item is read. Malformed or empty files
    // leave neither.
    const Case cases[] = {
        {"empty.hlp", topic(""), 1, "T", {}},
        {"mixed.hlp",
         topic("<help_text content=\"a\"/><other content=\"x\"/><help_title content=\"b\"/>"),
         1,
         "T",
         {"text:a", "title:b"}},
        {"cut.hlp",
         topic("<help_text content=\"a\"/><help_text content=\"b\"/><help_image/><help_text content=\"c\"/>"),
         0,
         "T",
         {"text:a", "text:b"}},
        {"notext.hlp", topic("<help_title content=\"a\"/><help_text/>"), 0, "T", {"title:a"}},
        {"untitled.hlp", topic("<help_text content=\"a\"/>", ""), 0, nullptr, {}},
        {"broken.hlp", "<help title=\"T\"><help_text", 0, nullptr, {}},
        {"zero.hlp", "", 0, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folders.resources.write(c.name, c.bytes);
        // The file utilities remember where names were found, so the memory is cleared for the
        // file just written to be looked up afresh.
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
        // A new object per file, so no title or items can be left over from the case before.
        auto* help = new Help();
        CapturedLog log;
        EXPECT_EQ(help->initWithFile(c.name), c.result);
        const std::string lines = log.take();
        if (c.result == 0) {
            EXPECT_NE(lines.find("Help failed to init"), std::string::npos);
        }
        // A failed read may leave no title object at all, so null is compared before its text is
        // used.
        if (c.title == nullptr) {
            EXPECT_EQ(help->getTitle(), nullptr);
        } else {
            EXPECT_STREQ(help->getTitle()->getCString(), c.title);
        }
        EXPECT_EQ(items(help), c.items);
        help->release();
    }
}

TEST_F(HelpGroupCacheTest, ATopicNameIsNeverAPath)
{
    GameFolders folders;
    // Both files really exist, so a refusal below comes from the form of the name and not from a
    // file that is absent.
    folders.resources.write("inner/secret.hlp", topic("<help_text content=\"a\"/>"));
    folders.resources.write("plain.hlp", topic("<help_text content=\"a\"/>"));
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    // Kept in a variable because the list below stores a pointer into this string.
    const std::string absolute = folders.resources.file("plain.hlp");
    // Covers both kinds of slash, a step to the parent, an absolute path, and empty and null
    // names. The last is a plain name with no file behind it, which fails in the same way.
    const char* const names[] = {
        "inner/secret.hlp", "../plain.hlp", "..", "inner\\secret.hlp", absolute.c_str(), "", nullptr,
        "missing.hlp"};
    for (const char* name : names) {
        SCOPED_TRACE(name != nullptr ? name : "(null)");
        auto* help = new Help();
        CapturedLog log;
        EXPECT_EQ(help->initWithFile(name), 0);
        EXPECT_NE(log.take().find("Help failed to init"), std::string::npos);
        // The item list exists even after a failed read; it is empty, not null.
        EXPECT_EQ(help->getItems()->count(), 0u);
        help->release();
    }
    auto* help = new Help();
    // The same file loads by its bare name, which shows that the refusals above were about the
    // path in front of it.
    EXPECT_EQ(help->initWithFile("plain.hlp"), 1);
    help->release();
}

TEST_F(HelpGroupCacheTest, AGroupOrTopicLackingAnAttributeEndsTheLoad)
{
    GameFolders folders;
    const std::string first = "<help_group name=\"A\"><help_item name=\"a1\" file=\"a1.hlp\"/></help_group>";
    // A group without topics is an empty group.
    ASSERT_EQ(loadFrom(folders, "help_groups.xml",
                       dataFile("help_groups", first + "<help_group name=\"E\"/>"), cache()),
              1);
    EXPECT_EQ(index(), (std::vector<std::string>{"A: a1=a1.hlp", "E:"}));

    // A complete item. Copies with one attribute cut are made from it, and it also follows the cut
    // copy in the file.
    const std::string item = "<help_item name=\"b2\" file=\"b2.hlp\"/>";
    struct Case
    {
        std::string second;
        const char* firstLine;
    };
    std::vector<Case> cases{{"<help_group>" + item + "</help_group>", "HelpGroup failed to init"}};
    // The item has two attributes, so this adds two cases to the one for a group without a name.
    for (const auto& [name, cut] : withoutEachAttribute(item)) {
        cases.push_back(
            {"<help_group name=\"B\"><help_item name=\"b1\" file=\"b1.hlp\"/>" + cut + item + "</help_group>",
             "HelpGroupItem failed to init"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        CapturedLog log;
        // The good group is written on both sides of the bad one. Finding A once shows that
        // reading stopped at the failure, and that the index of the load before, which also had E,
        // was replaced.
        EXPECT_EQ(
            loadFrom(folders, "help_groups.xml", dataFile("help_groups", first + c.second + first), cache()),
            0);
        const std::string lines = log.take();
        EXPECT_NE(lines.find(c.firstLine), std::string::npos) << lines;
        // A bad item fails its group as well, so the group's line is expected in all cases. The
        // item's own line says HelpGroupItem and cannot match this text.
        EXPECT_NE(lines.rfind("Engine: HelpGroup failed to init"), std::string::npos) << lines;
        // Group B is dropped whole, although its first item b1 was valid.
        EXPECT_EQ(index(), (std::vector<std::string>{"A: a1=a1.hlp"}));
    }
    // The root is never closed, so the file does not parse, and the index from the last load
    // stays.
    EXPECT_EQ(loadFrom(folders, "help_groups.xml", "<help_groups>", cache()), 0);
    EXPECT_EQ(index(), (std::vector<std::string>{"A: a1=a1.hlp"}));
}

TEST_F(HelpGroupCacheTest, ATopicOutlivingItsGroupForgetsIt)
{
    GameFolders folders;
    ASSERT_EQ(loadFrom(folders, "help_groups.xml",
                       dataFile("help_groups",
                                "<help_group name=\"A\"><help_item name=\"a\" file=\"a.hlp\"/></help_group>"),
                       cache()),
              1);
    auto* item = static_cast<HelpGroupItem*>(
        static_cast<HelpGroup*>(cache()->getGroups()->objectAtIndex(0))->getItems()->objectAtIndex(0));
    // This extra reference keeps the item alive when unloading drops the group that held it.
    item->retain();
    cache()->unload();
    // The item does not keep its group alive. Its pointer back has to be cleared when the group
    // goes, or it would point at freed memory.
    EXPECT_EQ(item->getGroup(), nullptr);
    item->release();
}

}  // namespace
