#include "framework/PlatformBridge.h"

#include <cctype>

#include "platform/linux/CCPlatformLocale.h"

namespace {

constexpr int kLoginTypeChannel = 20;
constexpr int kSimplifiedChinese = 0;
constexpr int kTraditionalChinese = 1;
constexpr int kEnglish = 2;

std::string lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

void platformInit(int /*value*/) {}

int platformGetLoginType()
{
    return kLoginTypeChannel;
}

int platformGetLanguage()
{
    return platformLanguageOfLocales(CCPlatformLocale::getPreferredLanguages());
}

int platformLanguageOfLocale(const std::string& locale)
{
    // Encoding and modifier ("zh_TW.UTF-8", "zh_CN@pinyin") say nothing about the script.
    const std::string name = lower(locale.substr(0, locale.find_first_of(".@")));
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = name.find_first_of("_-", start);
        parts.push_back(name.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (parts.empty() || parts[0] != "zh") return kEnglish;
    // A script decides over the region: zh-Hant-CN is still traditional.
    for (size_t i = 1; i < parts.size(); ++i) {
        if (parts[i] == "hans") return kSimplifiedChinese;
        if (parts[i] == "hant") return kTraditionalChinese;
    }
    if (parts.size() == 2 && parts[1] == "cn") return kSimplifiedChinese;
    if (parts.size() == 2 && parts[1] == "tw") return kTraditionalChinese;
    return kEnglish;
}

int platformLanguageOfLocales(const std::vector<std::string>& locales)
{
    return locales.empty() ? kEnglish : platformLanguageOfLocale(locales.front());
}
