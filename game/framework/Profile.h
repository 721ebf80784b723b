#pragma once

#include "core/CCObject.h"
#include "framework/MICanLoad.h"

class CCArray;
class CCString;

// The client's settings and its identity towards the channel platform. The switches and the
// purchase receipts persist in the user defaults; login type and language come from the platform
// bridge at every load.
class Profile : public CCObject, public MICanLoad
{
public:
    static Profile* sharedProfile();
    // Releases the singleton, when there is one.
    static void purgeSharedProfile();

    // Also puts the language folder into the search paths. Always succeeds. Loaded once, at start;
    // unload is the last use (the receipt list goes with it).
    int load() override;
    void unload() override;
    // Writes the switches and the receipts and flushes the user defaults.
    void save();

    virtual int getLoginType() { return m_loginType; }
    virtual void setLoginType(int loginType) { m_loginType = loginType; }
    // 0 simplified Chinese, 1 traditional Chinese, 2 English.
    virtual int getLanguage() { return m_language; }
    virtual void setLanguage(int language) { m_language = language; }
    virtual bool isSoundMute() { return m_soundMute; }
    virtual void setSoundMute(bool mute) { m_soundMute = mute; }
    virtual bool isMusicMute() { return m_musicMute; }
    virtual void setMusicMute(bool mute) { m_musicMute = mute; }
    // The string setters retain the new value and release the old one.
    virtual CCString* getPushRegistrationId() { return m_pushRegistrationId; }
    virtual void setPushRegistrationId(CCString* id);
    virtual CCString* getPlatformUserId() { return m_platformUserId; }
    virtual void setPlatformUserId(CCString* id);
    virtual CCString* getPlatformToken() { return m_platformToken; }
    virtual void setPlatformToken(CCString* token);
    virtual CCString* getFacebookId() { return m_facebookId; }
    virtual void setFacebookId(CCString* id);
    // CCStrings; never null after a load.
    virtual CCArray* getIapReceipts() { return m_receipts; }

    // The name is an attribute's text, never null.
    // "n" 0, "z" 1, "3" 2, "91" 3, "b" 5, "u" 8, "mi" 9, "dk" 10, "tb" 11, "qq" 12, "wdj" 14,
    // "o" 15, "h" 16, "a" 17, "g" 20, "4" 22, "all" -1; anything else is logged and gives -1.
    static int getLoginTypeByName(const char* name);
    // "win32" 0, "android" 1, "ios" 2, "all" -1; anything else is logged and gives -1.
    static int getPlatformByName(const char* name);
    // The platform this client counts as (2, ios) and its version code.
    static int getPlatform() { return 2; }
    static int getVersionCode() { return 2; }
    // Logins with the game's own accounts (types 0 and 1) rather than a channel platform.
    bool isOwnAccountLogin() { return m_loginType < 2; }

    // The language folders: "cn", "tw", "en".
    static const char* languageFolder(int language);

protected:
    Profile();
    ~Profile() override;

private:
    void addLanguageSearchPath();

    int m_loginType = 0;
    int m_language = 0;
    bool m_soundMute = false;
    bool m_musicMute = false;
    CCString* m_pushRegistrationId = nullptr;
    CCString* m_platformUserId = nullptr;
    CCString* m_platformToken = nullptr;
    CCString* m_facebookId = nullptr;
    CCArray* m_receipts = nullptr;
};
