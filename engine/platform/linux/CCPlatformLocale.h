#pragma once

#include <functional>
#include <string>
#include <vector>

// The user's preferred languages as locale identifiers ("pt_BR", "zh-Hant", "de"), most
// preferred first.
class CCPlatformLocale
{
public:
    // The window system's list; when it has none, the environment's.
    static std::vector<std::string> getPreferredLanguages();

    // From LANGUAGE (a list separated by ':'), then the first set of LC_ALL, LC_MESSAGES and
    // LANG. lookup reads one variable (null when unset).
    static std::vector<std::string> languagesFromEnvironment(
        const std::function<const char*(const char*)>& lookup);

    // The language part of an identifier: the text before "_" or "-" (and before an encoding
    // or modifier: "de.UTF-8" and "ca@valencia" give "de" and "ca").
    static std::string getLanguageCode(const std::string& identifier);
};
