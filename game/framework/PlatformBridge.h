#pragma once

#include <string>
#include <vector>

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
