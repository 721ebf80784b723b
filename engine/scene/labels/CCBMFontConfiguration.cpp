#include "scene/labels/CCBMFontConfiguration.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

#include "core/CCDictionary.h"
#include "core/CCFileUtils.h"
#include "core/CCString.h"

namespace {

CCDictionary* s_configurations = nullptr;

bool startsWith(const std::string& line, const char* prefix)
{
    return line.compare(0, std::strlen(prefix), prefix) == 0;
}

// The text after the key's first occurrence, up to the next space or the end of the line.
bool findValue(const std::string& line, const char* key, std::string& value)
{
    size_t start = line.find(key);
    if (start == std::string::npos) return false;
    start += std::strlen(key);
    const size_t end = line.find(' ', start);
    value = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return true;
}

// A decimal number at the start of text; numbers beyond [low, high] are held to it, since the
// file may come from anywhere. Moves text past the number.
bool parseInteger(const char*& text, long long low, long long high, long long& result)
{
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text) return false;
    text = end;
    result = std::clamp(value, low, high);
    return true;
}

// The field keeps its value when the key or a number after it is missing.
template <typename T>
void readInteger(const std::string& line, const char* key, T& field)
{
    std::string value;
    if (!findValue(line, key, value)) return;
    const char* text = value.c_str();
    long long number = 0;
    if (parseInteger(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), number))
        field = static_cast<T>(number);
}

void readFloat(const std::string& line, const char* key, float& field)
{
    std::string value;
    if (!findValue(line, key, value)) return;
    char* end = nullptr;
    const float number = std::strtof(value.c_str(), &end);
    if (end != value.c_str() && std::isfinite(number)) field = number;
}

// A texture is looked for beside its descriptor: a name that is absolute or climbs out of the
// descriptor's folder is not followed.
bool staysBesideDescriptor(const std::string& name)
{
    if (name.empty() || name.front() == '/') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

CCBMFontConfiguration::~CCBMFontConfiguration()
{
    purgeFontDefDictionary();
    purgeKerningDictionary();
    m_sAtlasName.clear();
    delete m_pCharacterSet;
}

CCBMFontConfiguration* CCBMFontConfiguration::create(const char* FNTfile)
{
    auto* configuration = new CCBMFontConfiguration();
    if (!configuration->initWithFNTfile(FNTfile)) {
        configuration->release();
        return nullptr;
    }
    configuration->autorelease();
    return configuration;
}

bool CCBMFontConfiguration::initWithFNTfile(const char* FNTfile)
{
    std::set<unsigned int>* characterSet = parseConfigFile(FNTfile);
    if (characterSet == nullptr) return false;
    delete m_pCharacterSet;
    m_pCharacterSet = characterSet;
    return true;
}

const ccBMFontDef* CCBMFontConfiguration::fontDefForCharacter(unsigned int charID) const
{
    const auto found = m_fontDefDictionary.find(charID);
    return found == m_fontDefDictionary.end() ? nullptr : &found->second;
}

std::set<unsigned int>* CCBMFontConfiguration::parseConfigFile(const char* controlFile)
{
    if (controlFile == nullptr) return nullptr;
    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(controlFile);
    CCString* contents = CCString::createWithContentsOfFile(fullPath.c_str());
    if (contents == nullptr) return nullptr;

    auto* characterSet = new std::set<unsigned int>();
    const std::string_view text(contents->getCString());
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string line(text.substr(start, end - start));
        start = end + 1;

        if (startsWith(line, "info face")) {
            parseInfoArguments(line);
        } else if (startsWith(line, "common lineHeight")) {
            parseCommonArguments(line);
        } else if (startsWith(line, "page id")) {
            parseImageFileName(line, fullPath);
        } else if (startsWith(line, "chars c")) {
            // The character count: the definitions themselves say it.
        } else if (startsWith(line, "char")) {
            ccBMFontDef definition;
            parseCharacterDefinition(line, &definition);
            // A repeated id replaces the earlier definition: lookups find the last one.
            m_fontDefDictionary.insert_or_assign(definition.charID, definition);
            characterSet->insert(definition.charID);
        } else if (startsWith(line, "kerning first")) {
            parseKerningEntry(line);
        }
    }
    return characterSet;
}

void CCBMFontConfiguration::parseInfoArguments(const std::string& line)
{
    std::string value;
    if (!findValue(line, "padding=", value)) return;
    // Top, right, bottom, left; reading stops at the first number missing.
    int* fields[] = {&m_tPadding.top, &m_tPadding.right, &m_tPadding.bottom, &m_tPadding.left};
    const char* text = value.c_str();
    for (size_t i = 0; i < 4; ++i) {
        if (i > 0) {
            if (*text != ',') return;
            ++text;
        }
        long long number = 0;
        if (!parseInteger(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), number))
            return;
        *fields[i] = static_cast<int>(number);
    }
}

void CCBMFontConfiguration::parseCommonArguments(const std::string& line)
{
    // scaleW, scaleH and pages say nothing a single-page font needs.
    readInteger(line, "lineHeight=", m_nCommonHeight);
}

void CCBMFontConfiguration::parseImageFileName(const std::string& line, const std::string& fntFile)
{
    // Only one page is supported: the page id is not read and the last page line wins.
    const size_t open = line.find('"');
    if (open == std::string::npos) return;
    const size_t close = line.find('"', open + 1);
    if (close == std::string::npos) return;
    const std::string name = line.substr(open + 1, close - open - 1);
    if (!staysBesideDescriptor(name)) return;
    m_sAtlasName = CCFileUtils::sharedFileUtils()->fullPathFromRelativeFile(name.c_str(), fntFile.c_str());
}

void CCBMFontConfiguration::parseCharacterDefinition(const std::string& line, ccBMFontDef* characterDefinition)
{
    readInteger(line, "id=", characterDefinition->charID);
    readFloat(line, "x=", characterDefinition->rect.origin.x);
    readFloat(line, "y=", characterDefinition->rect.origin.y);
    readFloat(line, "width=", characterDefinition->rect.size.width);
    readFloat(line, "height=", characterDefinition->rect.size.height);
    readInteger(line, "xoffset=", characterDefinition->xOffset);
    readInteger(line, "yoffset=", characterDefinition->yOffset);
    readInteger(line, "xadvance=", characterDefinition->xAdvance);
}

void CCBMFontConfiguration::parseKerningEntry(const std::string& line)
{
    int first = 0;
    int second = 0;
    int amount = 0;
    readInteger(line, "first=", first);
    readInteger(line, "second=", second);
    readInteger(line, "amount=", amount);
    // Text is 16-bit: a pair outside that range would only alias another pair's key.
    constexpr int kMaxUnit = 0xFFFF;
    if (first < 0 || first > kMaxUnit || second < 0 || second > kMaxUnit) return;
    const auto key = static_cast<int>((static_cast<unsigned int>(first) << 16) | static_cast<unsigned int>(second));
    m_kerningDictionary.insert_or_assign(key, amount);
}

void CCBMFontConfiguration::purgeKerningDictionary()
{
    m_kerningDictionary.clear();
}

void CCBMFontConfiguration::purgeFontDefDictionary()
{
    m_fontDefDictionary.clear();
}

CCBMFontConfiguration* FNTConfigLoadFile(const char* file)
{
    if (file == nullptr) return nullptr;
    if (s_configurations == nullptr) {
        s_configurations = new CCDictionary();
    }
    if (auto* cached = static_cast<CCBMFontConfiguration*>(s_configurations->objectForKey(std::string(file))))
        return cached;

    CCBMFontConfiguration* configuration = CCBMFontConfiguration::create(file);
    if (configuration != nullptr) s_configurations->setObject(configuration, std::string(file));
    return configuration;
}

void FNTConfigRemoveCache()
{
    if (s_configurations == nullptr) return;
    s_configurations->removeAllObjects();
    s_configurations->release();
    s_configurations = nullptr;
}
