/*
 * Checks how a locale name becomes the game's language number, first through functions that take
 * names directly, then through the getter that reads the process locale, along with the login type
 * the build reports. In these tables zh with CN or Hans gives 0, zh with TW or Hant gives 1, and
 * other names give 2.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/PlatformBridge.h"
#include "game/framework/FrameworkTestSupport.h"

TEST(PlatformBridgeTest, LanguageOfALocale)
{
    // Case and the choice of hyphen or underscore make no difference. A script outranks a region,
    // so "zh-TW-Hans" gives 0, and an empty part as in "zh__CN" falls through to 2.
    const std::pair<const char*, int> cases[] = {
        {"zh_CN", 0},       {"zh-Hans", 0},     {"zh_CN.UTF-8", 0}, {"zh-Hans-CN", 0}, {"zh_Hans_SG", 0},
        {"ZH-hans", 0},     {"zh_TW", 1},       {"zh-Hant", 1},     {"zh_TW.UTF-8", 1}, {"zh-Hant-HK", 1},
        {"zh_HK", 2},       {"zh", 2},          {"zh_SG", 2},       {"en_US.UTF-8", 2}, {"en", 2},
        {"", 2},            {"C", 2},           {"POSIX", 2},       {"zh_CN@pinyin", 0}, {"zh-", 2},
        {"_CN", 2},         {"zh__CN", 2},      {"\xff\xfe", 2},    {"zh-TW-Hans", 0},
    };
    for (const auto& [locale, language] : cases) {
        SCOPED_TRACE(locale);
        EXPECT_EQ(platformLanguageOfLocale(locale), language);
    }
    EXPECT_EQ(platformLanguageOfLocales({}), 2);
    // The first name decides here: zh_TW ahead of zh_CN gives 1.
    EXPECT_EQ(platformLanguageOfLocales({"zh_TW", "zh_CN"}), 1);
}

TEST(PlatformBridgeTest, LanguageAndLoginTypeOfThisBuild)
{
    const std::pair<const char*, int> cases[] = {{"zh_TW.UTF-8", 1}, {"zh_CN.UTF-8", 0}, {"zh_HK.UTF-8", 2},
                                                 {"en_GB.UTF-8", 2}};
    for (const auto& [locale, language] : cases) {
        SCOPED_TRACE(locale);
        ScopedLocale scoped(locale);
        EXPECT_EQ(platformGetLanguage(), language);
    }
    EXPECT_EQ(platformGetLoginType(), 20);
}
