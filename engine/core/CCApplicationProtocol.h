#pragma once

// The user's language, as the application reports it.
enum ccLanguageType
{
    kLanguageEnglish = 0,
    kLanguageChinese,
    kLanguageFrench,
    kLanguageItalian,
    kLanguageGerman,
    kLanguageSpanish,
    kLanguageRussian,
    kLanguageKorean,
    kLanguageJapanese,
    kLanguageHungarian,
    kLanguagePortuguese,
    kLanguageArabic,
};

// The kind of device: a pad, or anything else, which counts as a phone.
enum TargetPlatform
{
    kTargetIphone = 4,
    kTargetIpad = 5,
};

// What the engine's application object offers; the game's delegate supplies the first three.
class CCApplicationProtocol
{
public:
    virtual ~CCApplicationProtocol() = default;

    // Builds the first scene; false stops the start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Seconds per frame, for the display-link caller.
    virtual void setAnimationInterval(double interval) = 0;
    virtual ccLanguageType getCurrentLanguage() = 0;
    virtual TargetPlatform getTargetPlatform() = 0;
};
