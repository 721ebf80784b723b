/*
 * Collects language identifiers from SDL and falls back to the environment when SDL gives no
 * usable entry. Environment values are kept whole, encoding included, and getLanguageCode cuts
 * either form down to the language.
 */
#include "platform/linux/CCPlatformLocale.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

std::vector<std::string> CCPlatformLocale::getPreferredLanguages()
{
    std::vector<std::string> languages;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        for (const SDL_Locale* locale = locales; locale->language != nullptr; ++locale) {
            if (locale->language[0] == '\0') continue;
            std::string identifier = locale->language;
            if (locale->country != nullptr && locale->country[0] != '\0') {
                identifier += '_';
                identifier += locale->country;
            }
            languages.push_back(std::move(identifier));
        }
        SDL_free(locales);
    }
    if (languages.empty())
        languages = languagesFromEnvironment([](const char* name) { return std::getenv(name); });
    return languages;
}

std::vector<std::string> CCPlatformLocale::languagesFromEnvironment(
    const std::function<const char*(const char*)>& lookup)
{
    std::vector<std::string> languages;
    if (const char* list = lookup("LANGUAGE")) {
        std::string rest = list;
        size_t start = 0;
        while (start <= rest.size()) {
            // The last item has no ':' after it, so npos becomes the length. "pt_BR:de" gives 0 to
            // 5, then 6 to 8; start is then 9, past the size of 8, and the loop ends. Empty items
            // have end equal to start and are skipped.
            const size_t end = std::min(rest.find(':', start), rest.size());
            if (end > start) languages.push_back(rest.substr(start, end - start));
            start = end + 1;
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = lookup(name);
        if (value != nullptr && value[0] != '\0') {
            languages.emplace_back(value);
            break;
        }
    }
    return languages;
}

std::string CCPlatformLocale::getLanguageCode(const std::string& identifier)
{
    // Without a separator the whole identifier is returned.
    return identifier.substr(0, identifier.find_first_of("_-.@"));
}
