#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class PlatformServices;

// What differs between distribution channels, as plain functions the game calls.

// Nothing to prepare in this build.
void platformInit(int value);
// How players of this build log in: 20, the channel platform.
int platformGetLoginType();
// The interface language of the first preferred locale: 0 simplified Chinese, 1 traditional
// Chinese, 2 everything else.
int platformGetLanguage();

// zh_CN and zh-Hans (in any case, with or without region, encoding or modifier) give 0, zh_TW
// and zh-Hant 1, anything else (zh_HK and plain zh too) 2.
int platformLanguageOfLocale(const std::string& locale);
// The language of the first locale of the list; 2 for an empty list.
int platformLanguageOfLocales(const std::vector<std::string>& locales);

// The services the platform functions reach (not owned); null makes them do nothing.
void platformSetServices(PlatformServices* services);
PlatformServices* platformGetServices();
// What the screens' layer does with the bridge's results: after a platform login (the current main
// layer drops its overlay and may go on with loginAfterPlatformLogin), after a logout (back to the
// start screen), and the game login that follows a platform login. Empty functions do nothing.
void platformSetLoginHandler(std::function<void()> handler);
void platformSetLogoutHandler(std::function<void()> handler);
void platformSetGameLoginHandler(std::function<void()> handler);

// Only http and https URLs, without blanks or control characters (the opener is a script).
bool platformIsOpenableUrl(const std::string& url);

// Wrappers the screens call. Texts are never null (a missing one is "").
void openUrl(const char* url);
void shareGame(const char* text, const char* image, const char* alternateImage, const char* url);
void showVideoAd(int first, int second);
void onFacebookBound(int first, int second);
// Remembers whether the game login follows, then starts the platform login.
void startPlatformLogin(bool loginAfterwards);
bool isLoginAfterPlatformLogin();
// Clears the flag and starts the game login.
void loginAfterPlatformLogin();

// Platform functions.
// Refused (logged) for a non-empty URL that is not openable.
void platformShare(const char* text, const char* image, const char* url);
void platformShareAlt(const char* text, const char* image, const char* url);
void platformOnServerSelected(const char* serverName);
void platformOnFacebookBound(int first, int second);
void platformOnShareResponse(int code);
// Hands an order to the channel platform and returns at once.
void platformPayOrder(float amount, const char* productName, const char* description, const char* extraInformation);
// The amount paid for an item's "param" value: param / 10.
float platformPayAmount(int64_t param);
// "address_port_playerId_itemId_username", the order's extra information.
std::string platformPayExtraInformation(const std::string& address, int port, int64_t playerId, int itemId,
                                        const std::string& username);
const char* platformGetNickname();
int platformOnResourcesLoaded();
void platformLogin();
// Stores the member id and token in the profile, then the login handler runs.
void platformOnLoginResult(const char* userId, const char* token);
void platformShowVideoAd(int first, int second);
// False (logged) for a URL that is not openable.
bool platformOpenUrl(const char* url);
void platformLogout();
// A failed logout (non-zero code) is ignored; the logout handler runs.
void platformOnLogoutResult(int errorCode);
