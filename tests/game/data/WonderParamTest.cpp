/*
 * Checks how the wonder parameters and their titles load, first from the sample data and then from
 * small wonder_params.xml documents built in the test. Both tests work on the shared WonderParam,
 * flatten its titles into one text line each and compare whole lists. Documents are loaded into
 * the same object one after another to show what a failed load leaves behind, so the order of the
 * loads matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Effect.h"
#include "data/StringResCache.h"
#include "data/city/WonderParam.h"
#include "data/city/WonderTitle.h"
#include "engine.h"
#include "game/data/CacheTestSupport.h"
#include "game/data/DataTestSupport.h"

namespace {

class WonderParamTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Both caches are process-wide, so titles left loaded here would still be there for the
        // next test.
        WonderParam::purgeSharedWonderParam();
        StringResCache::purgeSharedStringResCache();
        CCPoolManager::sharedPoolManager()->pop();
    }

    static WonderParam* param() { return WonderParam::sharedWonderParam(); }

    // "id name image [type:param ...]" per title.
    static std::vector<std::string> titles()
    {
        std::vector<std::string> result;
        CCArray* titles = param()->getTitles();
        // A null title list gives an empty result, the same as a list without entries.
        for (unsigned int i = 0; titles != nullptr && i < titles->count(); ++i) {
            auto* title = static_cast<WonderTitle*>(titles->objectAtIndex(i));
            std::string line = std::to_string(title->getId()) + " " + title->getName()->getCString() + " " +
                               title->getImage()->getCString();
            for (unsigned int j = 0; j < title->getEffects()->count(); ++j) {
                auto* effect = static_cast<Effect*>(title->getEffects()->objectAtIndex(j));
                line += " " + std::to_string(effect->getType()) + ":" + std::to_string(effect->getParam());
            }
            result.push_back(line);
        }
        return result;
    }

    static std::string title(int id, const std::string& effects = "")
    {
        // For id 1 this gives the name key k1 and the image i1.png. The effects go in as raw XML,
        // so a test can pass a broken one.
        return "<wonder_title id=\"" + std::to_string(id) + "\" name_res_id=\"k" + std::to_string(id) +
               "\" image=\"i" + std::to_string(id) + ".png\">" + effects + "</wonder_title>";
    }
};

TEST_F(WonderParamTest, TheSampleConstantsAndTitles)
{
    SampleBundle bundle;
    EXPECT_EQ(param()->getTitles()->count(), 0u);
    ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1);
    ASSERT_EQ(param()->load(), 1);
    EXPECT_EQ(param()->getDistance(), 40);
    EXPECT_EQ(param()->getWinDuration(), 86400000);
    const std::vector<std::string> expected{"1 Marshal title_marshal.png 21:50 25:30",
                                            "2 Treasurer title_treasurer.png 29:100",
                                            "3 Fool title_fool.png 27:-100"};
    EXPECT_EQ(titles(), expected);
    EXPECT_EQ(param()->getWonderTitle(2)->getId(), 2);
    EXPECT_EQ(param()->getWonderTitle(4), nullptr);

    // Loading again replaces the titles; if it appended them, six lines would come back.
    ASSERT_EQ(param()->load(), 1);
    EXPECT_EQ(titles(), expected);
    param()->unload();
    EXPECT_EQ(param()->getWonderTitle(1), nullptr);
}

TEST_F(WonderParamTest, AMissingRootAttributeKeepsEverythingAFailingTitleKeepsThoseBefore)
{
    GameFolders folders;
    const std::string root = "distance=\"7\" win_duration=\"5000000000\"";
    ASSERT_EQ(
        loadFrom(folders, "wonder_params.xml", dataFile("wonder_params", title(1) + title(2), root), param()),
        1);
    // Five billion does not fit in 32 bits, so the duration has to be parsed and kept in a wider
    // type.
    EXPECT_EQ(param()->getWinDuration(), 5000000000);
    // Unknown keys read as empty names.
    EXPECT_EQ(titles(), (std::vector<std::string>{"1  i1.png", "2  i2.png"}));

    // Each set lacks one of the two root attributes. With only distance="1" the distance still
    // reads 7 afterwards, so it is not stored until both are found, and title 9 never replaces the
    // old list.
    for (const char* attributes : {"win_duration=\"1\"", "distance=\"1\""}) {
        SCOPED_TRACE(attributes);
        CapturedLog log;
        EXPECT_EQ(
            loadFrom(folders, "wonder_params.xml", dataFile("wonder_params", title(9), attributes), param()),
            0);
        EXPECT_NE(log.take().find("WonderParam failed to init"), std::string::npos);
        EXPECT_EQ(param()->getDistance(), 7);
        EXPECT_EQ(titles(), (std::vector<std::string>{"1  i1.png", "2  i2.png"}));
    }

    // Second titles that must fail: one for each attribute cut out, and one whose effect has no
    // sub_param.
    std::vector<std::string> seconds;
    for (const auto& [name, cut] : withoutEachAttribute(title(2))) seconds.push_back(cut);
    seconds.push_back(title(2, "<effect type=\"troop_size\" param=\"1\"/>"));
    for (const std::string& second : seconds) {
        SCOPED_TRACE(second);
        CapturedLog log;
        EXPECT_EQ(loadFrom(folders, "wonder_params.xml",
                           dataFile("wonder_params", title(1) + second + title(3), root), param()),
                  0);
        const std::string lines = log.take();
        // The title logs its failure first, then the parameters that give up because of it.
        EXPECT_NE(lines.find("WonderTitle failed to init\nEngine: WonderParam failed to init"),
                  std::string::npos)
            << lines;
        // Title 1 was added before the failure and title 3 is not read after it. Each load starts
        // a new list, or title 1 would pile up from pass to pass.
        EXPECT_EQ(titles(), (std::vector<std::string>{"1  i1.png"}));
    }

    // Numbers that do not parse or fit read as 0; an unknown effect type is kept as -1.
    ASSERT_EQ(loadFrom(folders, "wonder_params.xml",
                       dataFile("wonder_params",
                                title(1, "<effect type=\"nonsense\" param=\"3\" sub_param=\"0\"/>"),
                                "distance=\"4294967296\" win_duration=\"9x\""),
                       param()),
              1);
    // 4294967296 is 2 to the power of 32, one more than 32 bits can hold, and 9x ends in a letter.
    // Neither fails the load, unlike an attribute that is missing.
    EXPECT_EQ(param()->getDistance(), 0);
    EXPECT_EQ(param()->getWinDuration(), 0);
    EXPECT_EQ(titles(), (std::vector<std::string>{"1  i1.png -1:3"}));
}

}  // namespace
