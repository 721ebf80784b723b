/*
 * Checks that the words and figures shown to players agree with the data behind them, across the
 * bundle's root files and their Chinese counterparts under cn/. Most tests parse the shipped XML
 * directly with TinyXML instead of going through the game's caches; the help files are read
 * through Help, under a bundle set to each language. Elements are borrowed from the parsed
 * document, so each test keeps its BundleFile in a named variable while it uses them. Several
 * tests also check that they compared something, because a search that matches nothing would
 * otherwise pass.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/help/Help.h"
#include "engine.h"
#include "game/data/DataTestSupport.h"
#include "support/SourceTree.h"

// What the sample bundle tells a player in words and figures, read from its files as shipped.
namespace {

// Language numbers as SampleBundle takes them. English texts lie in the root of the bundle,
// Chinese ones under cn/.
constexpr int kChinese = 0;
constexpr int kEnglish = 2;
// 86,400,000. Computed in 64 bits because 30 days already make 2,592,000,000, more than an int32_t
// holds.
constexpr int64_t kDayMillis = 24LL * 3600 * 1000;

std::string readFile(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
    // string and no error, so it is the caller's check on the content that fails.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A data file of the bundle (a language folder's when given), parsed.
class BundleFile
{
public:
    // Elements handed out live as long as this object.
    explicit BundleFile(const std::string& name)
    {
        const std::string text = readFile(SourceTree::sampleResources() + name);
        m_document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
        // This failure does not stop the test; children() copes with a missing root by returning
        // an empty list.
        EXPECT_NE(m_document.RootElement(), nullptr) << name;
    }

    // Looks at direct children of the root only, in file order; deeper elements have to be walked
    // from the ones returned.
    std::vector<const TiXmlElement*> children(const char* name) const
    {
        std::vector<const TiXmlElement*> found;
        const TiXmlElement* root = m_document.RootElement();
        for (const TiXmlElement* e = root != nullptr ? root->FirstChildElement(name) : nullptr; e != nullptr;
             e = e->NextSiblingElement(name))
            found.push_back(e);
        return found;
    }

private:
    TiXmlDocument m_document;
};

std::string attribute(const TiXmlElement* e, const char* name)
{
    // A missing attribute and an empty one both come back as "", which spares the callers a null
    // check.
    const char* value = e->Attribute(name);
    return value != nullptr ? value : "";
}

int64_t number(const TiXmlElement* e, const char* name)
{
    // The leading zero turns a missing attribute into "0", where stoll would throw on an empty
    // string. It does not change the value of plain digits, since stoll reads base 10: "02000" is
    // 2000. Use it for unsigned figures only, as "0-5" would read as 0.
    return std::stoll("0" + attribute(e, name));
}

// The string table of a language folder ("" for the bundle's root), key by key; a key given twice
// is kept with every definition.
std::multimap<std::string, std::string> strings(const std::string& folder)
{
    // The document ends with this function, so names and texts are copied into the table.
    BundleFile file(folder + "stringsRes.xml");
    std::multimap<std::string, std::string> table;
    for (const TiXmlElement* e : file.children("string"))
        table.emplace(attribute(e, "name"), e->GetText() != nullptr ? e->GetText() : "");
    return table;
}

// Digits of a text with the thousands' separators taken out: "Gives 2,000 gold." -> "2000".
std::string figures(const std::string& text)
{
    // Matches a digit, a comma and three digits: "12,500" matches at "2,500" and becomes "12500".
    // A comma followed by a space, as between words, stays.
    return std::regex_replace(text, std::regex("(\\d),(\\d{3})"), "$1$2");
}

// Every help file the game's code names.
std::set<std::string> helpFilesTheCodeNames()
{
    std::set<std::string> names;
    // Matches a whole string literal, quotes included, and captures the name between them. A name
    // put together at run time is not found this way.
    const std::regex name("\"([A-Za-z0-9_]+\\.hlp)\"");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SourceTree::gameSources())) {
        const std::string extension = entry.path().extension().string();
        // Other files in the source folders are passed over, so a name mentioned in them does not
        // count.
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        const std::string text = readFile(entry.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), name); it != std::sregex_iterator();
             ++it)
            names.insert((*it)[1]);
    }
    return names;
}

class SampleBundleTextsTest : public testing::Test
{
protected:
    void TearDown() override { CCPoolManager::sharedPoolManager()->pop(); }

    // Read as the help popup reads it: a title and something under it.
    static void expectReadable(const std::string& file)
    {
        SCOPED_TRACE(file);
        // Built directly and not autoreleased, so it is released here; objects autoreleased while
        // reading go with the pool in TearDown.
        auto* help = new Help();
        EXPECT_EQ(help->initWithFile(file.c_str()), 1);
        EXPECT_TRUE(help->getTitle() != nullptr && help->getTitle()->length() > 0);
        EXPECT_GT(help->getItems()->count(), 0u);
        help->release();
    }
};

TEST_F(SampleBundleTextsTest, EveryHelpFileTheCodeOrTheDataNamesIsShippedAndReads)
{
    // A set, so a file named by the code, an event and a help group is read once per language.
    std::set<std::string> files = helpFilesTheCodeNames();
    // The screens' help buttons name a few dozen; a search that finds none has missed them.
    EXPECT_GT(files.size(), 30u);
    const BundleFile eventsFile("events.xml");
    for (const TiXmlElement* event : eventsFile.children("event")) {
        // An event may come without a help file; an empty name would otherwise be tried as one.
        if (!attribute(event, "file_name").empty()) files.insert(attribute(event, "file_name"));
    }
    const BundleFile helpGroupsFile("help_groups.xml");
    for (const TiXmlElement* group : helpGroupsFile.children("help_group")) {
        for (const TiXmlElement* item = group->FirstChildElement("help_item"); item != nullptr;
             item = item->NextSiblingElement("help_item"))
            files.insert(attribute(item, "file"));
    }
    for (int language : {kEnglish, kChinese}) {
        // Lives for one turn of the loop. Help is given only the bare file name, so the bundle in
        // place at that moment settles the language it is read in.
        SampleBundle bundle(language);
        for (const std::string& file : files) expectReadable(file);
    }
}

TEST_F(SampleBundleTextsTest, NoTextKeyIsDefinedTwice)
{
    for (const std::string folder : {"", "cn/"}) {
        const std::multimap<std::string, std::string> table = strings(folder);
        // An empty table has no duplicates, so a file that failed to parse must be caught here.
        EXPECT_GT(table.size(), 100u) << folder;
        // Jumps from one key to the next different one, so a key defined three times is reported
        // once, with its count.
        for (auto it = table.begin(); it != table.end(); it = table.upper_bound(it->first))
            EXPECT_EQ(table.count(it->first), 1u) << folder << it->first;
    }
}

TEST_F(SampleBundleTextsTest, TheGoldCardPaysInItsEventWhatTheShopSaysItPays)
{
    bool compared = false;
    const BundleFile itemsFile("items.xml");
    for (const TiXmlElement* item : itemsFile.children("item")) {
        if (attribute(item, "type") != "gold_card") continue;
        const int64_t days = number(item, "duration");
        // The card's sub_param is the gold paid per day; it is the figure that both the
        // description and the event reward have to match.
        const int64_t daily = number(item, "sub_param");
        SCOPED_TRACE("card of " + std::to_string(days) + " days");
        // Both languages are checked, since either text could be left behind when the amount
        // changes.
        for (const auto& [folder, table] :
             {std::make_pair("", strings("")), std::make_pair("cn/", strings("cn/"))}) {
            const auto description = table.find(attribute(item, "description_res_id"));
            ASSERT_NE(description, table.end()) << folder;
            EXPECT_NE(figures(description->second).find(std::to_string(daily)), std::string::npos)
                << folder << description->second;
        }
        const BundleFile eventsFile("events.xml");
        for (const TiXmlElement* event : eventsFile.children("event")) {
            // The item gives its duration in days and the event in milliseconds, so a 30-day card
            // belongs to the event lasting 2,592,000,000.
            if (attribute(event, "type") != "gold_card" || number(event, "duration") != days * kDayMillis)
                continue;
            for (const TiXmlElement* reward = event->FirstChildElement("reward"); reward != nullptr;
                 reward = reward->NextSiblingElement("reward")) {
                // Rewards with another status are not gold, and their amounts say nothing about
                // the daily pay.
                if (attribute(reward, "status") != "gold") continue;
                EXPECT_EQ(number(reward, "amount"), daily) << "event " << attribute(event, "id");
                compared = true;
            }
        }
    }
    // Fails if no card found its event, for instance after a duration was changed on one side
    // only.
    EXPECT_TRUE(compared);
}

TEST_F(SampleBundleTextsTest, EachGoldOfferSaysTheGoldItGives)
{
    std::map<std::string, const TiXmlElement*> items;
    const BundleFile itemFile("items.xml");
    // Indexed by id to follow an offer to its item. The pointers stay valid because itemFile lives
    // to the end of the test.
    for (const TiXmlElement* item : itemFile.children("item")) items[attribute(item, "id")] = item;
    const std::multimap<std::string, std::string> english = strings("");
    std::set<int64_t> amounts;
    const BundleFile shopFile("shop.xml");
    for (const TiXmlElement* group : shopFile.children("shop_group")) {
        if (attribute(group, "type") != "real_money_2_gold") continue;
        for (const TiXmlElement* offer = group->FirstChildElement("shop_item"); offer != nullptr;
             offer = offer->NextSiblingElement("shop_item")) {
            // An id without an item makes the map insert a null entry, which the next check
            // reports.
            const TiXmlElement* item = items[attribute(offer, "item_id")];
            ASSERT_NE(item, nullptr);
            if (attribute(item, "type") != "gold") continue;
            SCOPED_TRACE("offer " + attribute(offer, "id"));
            // The row tells the item's gold; an offer of several would give more than it says.
            EXPECT_EQ(number(offer, "amount"), 1);
            const int64_t gold = number(item, "param");
            amounts.insert(gold);
            const auto description = english.find(attribute(item, "description_res_id"));
            ASSERT_NE(description, english.end());
            EXPECT_NE(figures(description->second).find(std::to_string(gold)), std::string::npos)
                << description->second;
        }
    }
    // A set keeps distinct amounts, so offers that all gave the same gold would fail here.
    EXPECT_GT(amounts.size(), 1u) << "offers of different sizes";
}

TEST_F(SampleBundleTextsTest, ANoteWithAGiftSendsThePlayerToTheMailForIt)
{
    // A note pays nothing itself: the server mails its gift.
    const std::map<int, std::string> mail = {{kEnglish, "mail"}, {kChinese, "邮件"}};
    bool seen = false;
    const BundleFile eventsFile("events.xml");
    for (const TiXmlElement* event : eventsFile.children("event")) {
        // Only notes that carry a reward are of interest; a note without one promises nothing.
        if (attribute(event, "type") != "note" || event->FirstChildElement("reward") == nullptr) continue;
        for (const auto& [language, word] : mail) {
            const std::string folder = language == kChinese ? "cn/" : "";
            const std::string text =
                readFile(SourceTree::sampleResources() + folder + attribute(event, "file_name"));
            // Searches the raw UTF-8 bytes of the help file. A missing file reads as empty and so
            // fails here too.
            EXPECT_NE(text.find(word), std::string::npos) << folder << attribute(event, "file_name");
            seen = true;
        }
    }
    EXPECT_TRUE(seen);
}

TEST_F(SampleBundleTextsTest, ChatChannelNamesAreInTheBundlesLanguage)
{
    // In UTF-8 the common Chinese characters, U+4E00 to U+9FFF, take three bytes, the first from
    // E4 to E9. ASCII stays below 80 and continuation bytes run from 80 to BF, so neither is
    // mistaken for one. One such character is enough.
    const auto chinese = [](const std::string& text) {
        return text.find_first_of("\xe4\xe5\xe6\xe7\xe8\xe9") != std::string::npos;
    };
    const BundleFile englishFile("chat_channels.xml");
    const BundleFile chineseFile("cn/chat_channels.xml");
    const std::vector<const TiXmlElement*> english = englishFile.children("chat_channel");
    const std::vector<const TiXmlElement*> translated = chineseFile.children("chat_channel");
    ASSERT_FALSE(english.empty());
    // Fatal, because the loop uses one index for both lists.
    ASSERT_EQ(translated.size(), english.size());
    for (size_t i = 0; i < english.size(); ++i) {
        SCOPED_TRACE("channel " + attribute(english[i], "id"));
        // Channels are paired by position, so the two files must list the same ids in the same
        // order.
        EXPECT_EQ(attribute(translated[i], "id"), attribute(english[i], "id"));
        EXPECT_FALSE(chinese(attribute(english[i], "text"))) << attribute(english[i], "text");
        EXPECT_TRUE(chinese(attribute(translated[i], "text"))) << attribute(translated[i], "text");
    }
}

}  // namespace
