/*
 * Checks how a locale identifier is cut down to its language code and how the preferred languages
 * are put together from environment variables. The rules run against a lookup over a map, so they
 * need no real environment; one last test goes through the process's own variables.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/linux/CCPlatformLocale.h"
#include "support/TemporaryFolder.h"

TEST(CCPlatformLocaleTest, LanguageCodeIsTheTextBeforeTheRegion)
{
    const std::pair<const char*, const char*> cases[] = {
        {"zh_TW", "zh"},
        {"zh-Hant-TW", "zh"},
        {"pt_BR.UTF-8", "pt"},
        {"nl", "nl"},
        {"de.UTF-8", "de"},
        {"ca@valencia", "ca"},
        {"C", "C"},
        {"", ""},
        {"en_US.UTF-8@x", "en"},
    };
    for (const auto& [identifier, code] : cases) {
        EXPECT_EQ(CCPlatformLocale::getLanguageCode(identifier), code) << identifier;
    }
}

TEST(CCPlatformLocaleTest, EnvironmentGivesLanguageListThenTheFirstSetLocale)
{
    struct Case
    {
        std::map<std::string, std::string> env;
        std::vector<std::string> expected;
    };
    // LC_ALL comes before LC_MESSAGES, and that before LANG; an empty value counts as unset.
    // "pt_BR::de:" splits at the colons, drops the empty items and is followed by LANG's en_US.
    const Case cases[] = {
        {{}, {}},
        {{{"LANG", "ja_JP.UTF-8"}}, {"ja_JP.UTF-8"}},
        {{{"LANG", "ja_JP"}, {"LC_MESSAGES", ""}, {"LC_ALL", "fr_FR"}}, {"fr_FR"}},
        {{{"LANG", "ja_JP"}, {"LC_MESSAGES", "it_IT"}}, {"it_IT"}},
        {{{"LANGUAGE", "pt_BR::de:"}, {"LANG", "en_US"}}, {"pt_BR", "de", "en_US"}},
        {{{"LANGUAGE", ""}, {"LANG", ""}}, {}},
    };
    for (const Case& c : cases) {
        // Answers as getenv does, with null for an unset name. The pointer belongs to c.env, which
        // outlives the call.
        const auto lookup = [&](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(CCPlatformLocale::languagesFromEnvironment(lookup), c.expected)
            << ::testing::PrintToString(c.env);
    }
}

TEST(CCPlatformLocaleTest, PreferredLanguagesFollowTheUsersLocale)
{
    // The process's own environment, as it was once the test ends.
    const ScopedEnvironment language("LANGUAGE", std::nullopt);
    // Both would outrank LANG, which is to decide here.
    const ScopedEnvironment all("LC_ALL", std::nullopt);
    const ScopedEnvironment messages("LC_MESSAGES", std::nullopt);
    const ScopedEnvironment lang("LANG", "pt_BR.UTF-8");
    const std::vector<std::string> languages = CCPlatformLocale::getPreferredLanguages();
    ASSERT_FALSE(languages.empty());
    EXPECT_EQ(CCPlatformLocale::getLanguageCode(languages[0]), "pt");
}
