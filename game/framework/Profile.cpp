/*
 * Holds the settings and identity of this build's player: mute flags, login type, language,
 * receipts and the ids given through the setters. load takes the flags and receipts from
 * CCUserDefault and the two codes from the platform bridge, then puts the language folder into the
 * file search paths. save writes the flags and receipts back but not the ids. Both use the receipt
 * array made by the constructor without a null check, so neither may follow unload.
 */
#include "framework/Profile.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/CCArray.h"
#include "core/CCFileUtils.h"
#include "core/CCLog.h"
#include "core/CCString.h"
#include "core/CCUserDefault.h"
#include "framework/MIUtils.h"
#include "framework/PlatformBridge.h"

namespace {

Profile* s_sharedProfile = nullptr;

constexpr const char* kSoundMuteKey = "is_sound_mute";
constexpr const char* kMusicMuteKey = "is_music_mute";
constexpr const char* kReceiptsKey = "iap_receipts";
// Ends each stored receipt; load splits on it, so a receipt must not contain it.
constexpr const char* kReceiptSeparator = "&&&&";

void replace(CCString*& field, CCString* value)
{
    if (field == value) return;
    // Retained before the old object is released, because the old one may hold the last reference
    // to the new one.
    if (value != nullptr) value->retain();
    if (field != nullptr) field->release();
    field = value;
}

struct Named
{
    const char* name;
    int value;
};

constexpr Named kLoginTypes[] = {
    {"n", 0},   {"z", 1},   {"3", 2},    {"91", 3},  {"b", 5},  {"u", 8},  {"mi", 9},  {"dk", 10}, {"tb", 11},
    {"qq", 12}, {"wdj", 14}, {"o", 15}, {"h", 16}, {"a", 17}, {"g", 20}, {"4", 22}, {"all", -1},
};

constexpr Named kPlatforms[] = {{"win32", 0}, {"android", 1}, {"ios", 2}, {"all", -1}};

}  // namespace

Profile::Profile()
{
    m_pushRegistrationId = new CCString("");
    m_receipts = new CCArray();
    m_receipts->init();
}

Profile::~Profile()
{
    unload();
}

Profile* Profile::sharedProfile()
{
    if (s_sharedProfile == nullptr) s_sharedProfile = new Profile();
    return s_sharedProfile;
}

void Profile::purgeSharedProfile()
{
    if (s_sharedProfile == nullptr) return;
    s_sharedProfile->release();
    s_sharedProfile = nullptr;
}

int Profile::load()
{
    CCUserDefault* defaults = CCUserDefault::sharedUserDefault();
    m_soundMute = defaults->getBoolForKey(kSoundMuteKey);
    m_musicMute = defaults->getBoolForKey(kMusicMuteKey);
    m_loginType = platformGetLoginType();
    m_language = platformGetLanguage();

    // Emptied first, so old receipts are not kept beside the stored ones.
    m_receipts->removeAllObjects();
    const std::string stored = defaults->getStringForKey(kReceiptsKey);
    if (!stored.empty()) {
        // save ends every receipt with the separator, so "a&&&&b&&&&" can leave an empty last
        // piece, which is skipped.
        for (const std::string& piece : splitString(stored, kReceiptSeparator)) {
            if (!piece.empty()) m_receipts->addObject(CCString::create(piece));
        }
    }
    // Comes after m_language is set, since the folder is chosen from it.
    addLanguageSearchPath();
    return 1;
}

void Profile::addLanguageSearchPath()
{
    // Downloads first, then the language's copy of a file, then the common one.
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    std::vector<std::string> paths = files->getSearchPaths();
    const std::string first = paths.front();
    paths.pop_back();
    paths.emplace_back(languageFolder(m_language));
    paths.push_back(first);
    files->setSearchPaths(paths);
    // Names resolved under the old order are forgotten, so the next lookup sees the language
    // folder.
    files->purgeCachedEntries();
}

void Profile::unload()
{
    // Passing null releases the object and clears the field, so the destructor can run unload
    // again.
    replace(m_pushRegistrationId, nullptr);
    replace(m_platformUserId, nullptr);
    replace(m_platformToken, nullptr);
    replace(m_facebookId, nullptr);
    if (m_receipts != nullptr) {
        m_receipts->release();
        m_receipts = nullptr;
    }
}

void Profile::save()
{
    CCUserDefault* defaults = CCUserDefault::sharedUserDefault();
    defaults->setBoolForKey(kSoundMuteKey, m_soundMute);
    defaults->setBoolForKey(kMusicMuteKey, m_musicMute);
    std::string receipts;
    for (unsigned int i = 0; i < m_receipts->count(); ++i) {
        auto* receipt = static_cast<CCString*>(m_receipts->objectAtIndex(i));
        receipts += receipt->getCString();
        receipts += kReceiptSeparator;
    }
    defaults->setStringForKey(kReceiptsKey, receipts);
    defaults->flush();
}

void Profile::setPushRegistrationId(CCString* id)
{
    replace(m_pushRegistrationId, id);
}

void Profile::setPlatformUserId(CCString* id)
{
    replace(m_platformUserId, id);
}

void Profile::setPlatformToken(CCString* token)
{
    replace(m_platformToken, token);
}

void Profile::setFacebookId(CCString* id)
{
    replace(m_facebookId, id);
}

// Names match exactly, case included. An unknown one is logged and gives -1, the same value as
// "all", so the result alone does not tell them apart.
int Profile::getLoginTypeByName(const char* name)
{
    for (const Named& type : kLoginTypes) {
        if (std::strcmp(type.name, name) == 0) return type.value;
    }
    CCLog("wrong login type : %s", name);
    return -1;
}

int Profile::getPlatformByName(const char* name)
{
    for (const Named& platform : kPlatforms) {
        if (std::strcmp(platform.name, name) == 0) return platform.value;
    }
    CCLog("wrong platform text : %s", name);
    return -1;
}

// Takes the codes of platformLanguageOfLocale; a code other than 0 or 1 falls back to English.
const char* Profile::languageFolder(int language)
{
    switch (language) {
        case 0:
            return "cn";
        case 1:
            return "tw";
        default:
            return "en";
    }
}
