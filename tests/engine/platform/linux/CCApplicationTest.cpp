/*
 * Checks the application object and the device queries beside it: its shared instance, launching,
 * frame interval, language, target platform and screen density. Many of these read or change
 * process-wide state, such as the run loop, environment variables and device settings. Tests
 * therefore either destroy the shared display caller themselves or hold scoped objects that
 * restore the settings, so that no test depends on what another left behind.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>

#include "engine.h"
#include "support/ScopedDeviceSettings.h"
#include "support/TemporaryFolder.h"

namespace {

// Counts the launches and returns the result chosen by the test, which lets one class cover both
// success and failure.
class TestApplication : public CCApplication
{
public:
    explicit TestApplication(bool launches) : m_launches(launches) {}

    bool applicationDidFinishLaunching() override
    {
        ++launched;
        return m_launches;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

    int launched = 0;

private:
    bool m_launches;
};

TEST(CCApplicationTest, IsSharedForItsLifetime)
{
    EXPECT_EQ(CCApplication::sharedApplication(), nullptr);
    {
        TestApplication app(true);
        EXPECT_EQ(CCApplication::sharedApplication(), &app);
    }
    EXPECT_EQ(CCApplication::sharedApplication(), nullptr);
}

TEST(CCApplicationTest, RunStartsTheMainLoopOnlyWhenLaunchingSucceeds)
{
    for (const bool launches : {true, false}) {
        SCOPED_TRACE(launches ? "launches" : "fails");
        TestApplication app(launches);
        // The exit code is 0 whether or not launching succeeds, so only the timer count below
        // tells the two cases apart.
        EXPECT_EQ(app.run(), 0);
        EXPECT_EQ(app.launched, 1);
        // The main loop is the display timer that calls the director.
        EXPECT_EQ(CCRunLoop::sharedRunLoop()->getTimerCount(), launches ? 1u : 0u);
        // The caller's timer would otherwise stay in the shared run loop, and the failing turn
        // would count 1 instead of 0.
        CCDirectorCaller::destroy();
    }
}

TEST(CCApplicationTest, AnimationIntervalGoesToTheDisplayLinkCaller)
{
    TestApplication app(true);
    app.setAnimationInterval(1.0 / 30);
    // The interval is counted in frames of a 60 Hz display: 60 / 30 gives 2, and 0.25 * 60 gives
    // 15.
    EXPECT_EQ(CCDirectorCaller::sharedDirectorCaller()->getInterval(), 2);
    app.setAnimationInterval(0.25);
    EXPECT_EQ(CCDirectorCaller::sharedDirectorCaller()->getInterval(), 15);
    CCDirectorCaller::destroy();
}

TEST(CCApplicationTest, CurrentLanguageIsTheFirstPreferredOne)
{
    struct Case
    {
        const char* language;  // LANGUAGE, a list
        const char* lang;      // LANG
        ccLanguageType expected;
    };
    // A region or encoding suffix does not matter, the first entry of a list wins, and a language
    // outside the supported set, the "C" locale or no setting at all falls back to English.
    const Case cases[] = {
        {nullptr, "zh_TW.UTF-8", kLanguageChinese}, {nullptr, "pt_BR.UTF-8", kLanguagePortuguese},
        {nullptr, "nl_NL.UTF-8", kLanguageEnglish}, {nullptr, "ar_EG", kLanguageArabic},
        {nullptr, "hu", kLanguageHungarian},        {nullptr, "C", kLanguageEnglish},
        {"ja:fr", nullptr, kLanguageJapanese},      {nullptr, nullptr, kLanguageEnglish},
    };
    // The variables are put back as they were once the test ends.
    const ScopedEnvironment language("LANGUAGE", std::nullopt);
    // LC_ALL and LC_MESSAGES take precedence over LANG, so values from the surrounding system
    // would hide the ones under test.
    const ScopedEnvironment all("LC_ALL", std::nullopt);
    const ScopedEnvironment messages("LC_MESSAGES", std::nullopt);
    const ScopedEnvironment lang("LANG", std::nullopt);
    TestApplication app(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang != nullptr ? c.lang : c.language != nullptr ? c.language : "(none)");
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        // A null value unsets its variable, so nothing carries over from the previous case.
        for (const auto& [name, value] : {std::pair{"LANGUAGE", c.language}, std::pair{"LANG", c.lang}}) {
            if (value != nullptr) {
                setenv(name, value, 1);
            } else {
                unsetenv(name);
            }
        }
        EXPECT_EQ(app.getCurrentLanguage(), c.expected);
    }
}

TEST(CCApplicationTest, TargetPlatformIsPadOnlyForThePadIdiom)
{
    ScopedDeviceSettings device;
    TestApplication app(true);
    EXPECT_EQ(app.getTargetPlatform(), kTargetIphone);
    CCPlatformDevice::setIdiom(CCDeviceIdiom::Pad);
    EXPECT_EQ(app.getTargetPlatform(), kTargetIpad);
    // Any idiom other than Pad counts as a phone.
    CCPlatformDevice::setIdiom(CCDeviceIdiom::Other);
    EXPECT_EQ(app.getTargetPlatform(), kTargetIphone);
}

// The value is worked out once; each case starts from a forgotten one and leaves the settings as found.
class CCDeviceDPITest : public testing::TestWithParam<std::tuple<CCDeviceIdiom, float, int>>
{
protected:
    ScopedDeviceSettings m_device;
};

// Test names may hold only letters, digits and underscores, so a scale such as 1.5 cannot appear
// in them. The density keeps them distinct, as in phone_163 and phone_326.
std::string dpiCaseName(const testing::TestParamInfo<CCDeviceDPITest::ParamType>& info)
{
    const auto [idiom, scale, dpi] = info.param;
    const char* name = idiom == CCDeviceIdiom::Pad     ? "pad"
                       : idiom == CCDeviceIdiom::Phone ? "phone"
                                                       : "other";
    return std::string(name) + "_" + std::to_string(dpi);
}

TEST_P(CCDeviceDPITest, ComesFromTheIdiomAndTheScreenScaleAndStays)
{
    const auto [idiom, scale, dpi] = GetParam();
    CCPlatformDevice::setIdiom(idiom);
    CCPlatformDevice::setScale(scale);
    EXPECT_EQ(CCDevice::getDPI(), dpi);

    // Both inputs change after the first query. Phone at scale 1 becomes Pad at scale 2, which
    // would give 264 if worked out again, yet 163 must remain.
    CCPlatformDevice::setScale(scale + 1);
    CCPlatformDevice::setIdiom(idiom == CCDeviceIdiom::Pad ? CCDeviceIdiom::Phone : CCDeviceIdiom::Pad);
    EXPECT_EQ(CCDevice::getDPI(), dpi);
}

// The density is a base value for the idiom times the scale, without the fraction: 163 * 1.5 =
// 244.5 becomes 244.
INSTANTIATE_TEST_SUITE_P(
    Devices, CCDeviceDPITest,
    testing::Values(std::tuple{CCDeviceIdiom::Phone, 1.0f, 163}, std::tuple{CCDeviceIdiom::Phone, 2.0f, 326},
                    std::tuple{CCDeviceIdiom::Pad, 1.0f, 132}, std::tuple{CCDeviceIdiom::Pad, 2.0f, 264},
                    std::tuple{CCDeviceIdiom::Other, 1.0f, 160}, std::tuple{CCDeviceIdiom::Phone, 1.5f, 244}),
    dpiCaseName);

}  // namespace
