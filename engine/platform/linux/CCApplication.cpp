/*
 * Keeps the pointer to the current application object and answers its platform questions. Frame
 * timing goes to the shared director caller, while language and target are read from the locale
 * and device settings on each call.
 */
#include "platform/linux/CCApplication.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/linux/CCDirectorCaller.h"
#include "platform/linux/CCPlatformDevice.h"
#include "platform/linux/CCPlatformLocale.h"

namespace {

CCApplication* s_sharedApplication = nullptr;

// Compared in this order; the first exact match wins.
const std::pair<const char*, ccLanguageType> kLanguages[] = {
    {"zh", kLanguageChinese},   {"en", kLanguageEnglish},    {"fr", kLanguageFrench},
    {"it", kLanguageItalian},   {"de", kLanguageGerman},     {"es", kLanguageSpanish},
    {"ru", kLanguageRussian},   {"ko", kLanguageKorean},     {"ja", kLanguageJapanese},
    {"hu", kLanguageHungarian}, {"pt", kLanguagePortuguese}, {"ar", kLanguageArabic},
};

}  // namespace

CCApplication::CCApplication()
{
    s_sharedApplication = this;
}

CCApplication::~CCApplication()
{
    s_sharedApplication = nullptr;
}

CCApplication* CCApplication::sharedApplication()
{
    return s_sharedApplication;
}

int CCApplication::run()
{
    if (applicationDidFinishLaunching()) CCDirectorCaller::sharedDirectorCaller()->startMainLoop();
    return 0;
}

void CCApplication::setAnimationInterval(double interval)
{
    // This also starts the display timer, so a call made during applicationDidFinishLaunching
    // starts one that run then replaces, keeping the interval.
    CCDirectorCaller::sharedDirectorCaller()->setAnimationInterval(interval);
}

ccLanguageType CCApplication::getCurrentLanguage()
{
    const std::vector<std::string> languages = CCPlatformLocale::getPreferredLanguages();
    if (languages.empty()) return kLanguageEnglish;
    // Later preferences are not tried: if the first code is "nl" and the second language is
    // French, the result is English.
    const std::string code = CCPlatformLocale::getLanguageCode(languages.front());
    for (const auto& [name, language] : kLanguages) {
        if (code == name) return language;
    }
    return kLanguageEnglish;
}

TargetPlatform CCApplication::getTargetPlatform()
{
    // CCDeviceIdiom::Other counts as kTargetIphone too.
    return CCPlatformDevice::getIdiom() == CCDeviceIdiom::Pad ? kTargetIpad : kTargetIphone;
}
