/*
 * Routes the game's calls to the installed PlatformServices and carries results back through
 * registered handlers. One BridgeState holds the services pointer, the three handlers and the flag
 * that says whether a game login should follow. A login runs from startPlatformLogin to the
 * services; platformOnLoginResult then fills the Profile and calls the login handler, which can
 * check the flag and go on with loginAfterPlatformLogin. Without services, login, logout, pay and
 * share calls are dropped. URL checks, order texts and the mapping of locale names to language
 * codes are here too.
 */
#include "framework/PlatformBridge.h"

#include <cctype>
#include <utility>

#include "core/CCLog.h"
#include "core/CCString.h"
#include "framework/MISafeFormat.h"
#include "framework/PlatformServices.h"
#include "framework/Profile.h"
#include "platform/linux/CCPlatformLocale.h"

namespace {

constexpr int kLoginTypeChannel = 20;
constexpr int kSimplifiedChinese = 0;
constexpr int kTraditionalChinese = 1;
constexpr int kEnglish = 2;

std::string lower(std::string text)
{
    // tolower is undefined for negative values, which a plain char above 0x7f can be, hence the
    // cast.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

struct BridgeState
{
    PlatformServices* services = nullptr;
    std::function<void()> loginHandler;
    std::function<void()> logoutHandler;
    std::function<void()> gameLoginHandler;
    bool loginAfterPlatformLogin = false;
};

BridgeState& bridge()
{
    static BridgeState state;
    return state;
}

}  // namespace

void platformSetServices(PlatformServices* services)
{
    bridge().services = services;
}

PlatformServices* platformGetServices()
{
    return bridge().services;
}

void platformSetLoginHandler(std::function<void()> handler)
{
    bridge().loginHandler = std::move(handler);
}

void platformSetLogoutHandler(std::function<void()> handler)
{
    bridge().logoutHandler = std::move(handler);
}

void platformSetGameLoginHandler(std::function<void()> handler)
{
    bridge().gameLoginHandler = std::move(handler);
}

bool platformIsOpenableUrl(const std::string& url)
{
    for (char c : url) {
        // With a signed char, UTF-8 bytes would be negative and fail the test below; as unsigned
        // they are 0x80 or more and pass.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return false;
    }
    const std::string head = lower(url.substr(0, 8));
    return head.rfind("https://", 0) == 0 || head.rfind("http://", 0) == 0;
}

void openUrl(const char* url)
{
    platformOpenUrl(url);
}

void shareGame(const char* text, const char* image, const char* alternateImage, const char* url)
{
    Profile* profile = Profile::sharedProfile();
    if (profile->getLanguage() != 0 && profile->isOwnAccountLogin()) {
        platformShareAlt(text, alternateImage, url);
    } else {
        platformShare(text, image, url);
    }
}

void showVideoAd(int first, int second)
{
    platformShowVideoAd(first, second);
}

void onFacebookBound(int first, int second)
{
    platformOnFacebookBound(first, second);
}

void startPlatformLogin(bool loginAfterwards)
{
    // Set before the login starts, so the flag is in place whenever the result arrives.
    bridge().loginAfterPlatformLogin = loginAfterwards;
    platformLogin();
}

bool isLoginAfterPlatformLogin()
{
    return bridge().loginAfterPlatformLogin;
}

void loginAfterPlatformLogin()
{
    // Cleared before the handler runs, so a handler that starts a new platform login keeps the
    // flag it sets.
    bridge().loginAfterPlatformLogin = false;
    if (bridge().gameLoginHandler) bridge().gameLoginHandler();
}

// An empty URL skips the check, so a share without a link still goes out.
void platformShare(const char* text, const char* image, const char* url)
{
    // The sharing client opens the address: only http and https, like any other opened URL.
    if (*url != '\0' && !platformIsOpenableUrl(url)) {
        CCLog("refused to share a URL that is not http or https");
        return;
    }
    if (bridge().services != nullptr) bridge().services->share(text, image, url);
}

void platformShareAlt(const char*, const char*, const char*) {}
void platformOnServerSelected(const char*) {}
void platformOnFacebookBound(int, int) {}
void platformOnShareResponse(int) {}
void platformShowVideoAd(int, int) {}

void platformPayOrder(float amount, const char* productName, const char* description, const char* extraInformation)
{
    if (bridge().services != nullptr) {
        bridge().services->pay(amount, productName, description, extraInformation);
    }
}

float platformPayAmount(int64_t param)
{
    // The cast comes first to keep the tenths: 65 gives 6.5, where integer division would give 6.
    return static_cast<float>(param) / 10;
}

std::string platformPayExtraInformation(const std::string& address, int port, int64_t playerId, int itemId,
                                        const std::string& username)
{
    // %lld needs exactly a long long, and int64_t is a plain long on some platforms.
    return safeFormat("%s_%d_%lld_%d_%s", address.c_str(), port, static_cast<long long>(playerId), itemId,
                      username.c_str());
}

const char* platformGetNickname()
{
    return nullptr;
}

int platformOnResourcesLoaded()
{
    return 1;
}

void platformLogin()
{
    if (bridge().services != nullptr) bridge().services->login();
}

void platformOnLoginResult(const char* userId, const char* token)
{
    Profile* profile = Profile::sharedProfile();
    // The profile is filled before the handler runs, so the handler finds the new id and token
    // there.
    profile->setPlatformUserId(CCString::create(userId));
    profile->setPlatformToken(CCString::create(token));
    if (bridge().loginHandler) bridge().loginHandler();
}

bool platformOpenUrl(const char* url)
{
    if (!platformIsOpenableUrl(url)) {
        CCLog("refused to open a URL that is not http or https");
        return false;
    }
    return bridge().services != nullptr && bridge().services->openUrl(url);
}

void platformLogout()
{
    if (bridge().services != nullptr) bridge().services->logout();
}

void platformOnLogoutResult(int)
{
    if (bridge().logoutHandler) bridge().logoutHandler();
}

void platformInit(int /*value*/) {}

int platformGetLoginType()
{
    return kLoginTypeChannel;
}

int platformGetLanguage()
{
    return platformLanguageOfLocales(CCPlatformLocale::getPreferredLanguages());
}

// Lowers the name, splits it at "_" and "-", then looks for a script and after that for a region.
// "zh_TW.UTF-8" becomes "zh" and "tw" and gives 1; "zh-Hant-CN" gives 1 at "hant" before "cn" is
// considered.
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
    // The region counts only when it is the sole part after the language: "zh-cn-x" falls through
    // to English.
    if (parts.size() == 2 && parts[1] == "cn") return kSimplifiedChinese;
    if (parts.size() == 2 && parts[1] == "tw") return kTraditionalChinese;
    return kEnglish;
}

int platformLanguageOfLocales(const std::vector<std::string>& locales)
{
    return locales.empty() ? kEnglish : platformLanguageOfLocale(locales.front());
}
