#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>

#include "core/CCObject.h"
#include "core/math/CCGeometry.h"

// Where one character's picture lies in the font texture and how it sits on the line, in texture
// pixels.
struct ccBMFontDef
{
    unsigned int charID = 0;
    CCRect rect;
    int16_t xOffset = 0;
    int16_t yOffset = 0;
    int16_t xAdvance = 0;
};

struct ccBMFontPadding
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A bitmap-font descriptor (the text form of a .fnt file): line height, texture, one definition
// per character and the kerning pairs. Immutable once parsed.
class CCBMFontConfiguration : public CCObject
{
public:
    CCBMFontConfiguration() = default;
    ~CCBMFontConfiguration() override;
    CCBMFontConfiguration(const CCBMFontConfiguration&) = delete;
    CCBMFontConfiguration& operator=(const CCBMFontConfiguration&) = delete;

    // Null when the file cannot be read.
    static CCBMFontConfiguration* create(const char* FNTfile);
    bool initWithFNTfile(const char* FNTfile);

    const char* getAtlasName() const { return m_sAtlasName.c_str(); }
    int getCommonHeight() const { return m_nCommonHeight; }
    const ccBMFontPadding& getPadding() const { return m_tPadding; }
    // Null until a file was parsed.
    const std::set<unsigned int>* getCharacterSet() const { return m_pCharacterSet; }
    // The last definition the file gave for the character, or null.
    const ccBMFontDef* fontDefForCharacter(unsigned int charID) const;
    // Keyed by (first << 16) | (second & 0xFFFF).
    const std::unordered_map<int, int>& getKerningDictionary() const { return m_kerningDictionary; }
    unsigned int fontDefCount() const { return static_cast<unsigned int>(m_fontDefDictionary.size()); }

private:
    // A new character set (the caller owns it), or null when the file cannot be read.
    std::set<unsigned int>* parseConfigFile(const char* controlFile);
    void parseInfoArguments(const std::string& line);
    void parseCommonArguments(const std::string& line);
    void parseImageFileName(const std::string& line, const std::string& fntFile);
    void parseCharacterDefinition(const std::string& line, ccBMFontDef* characterDefinition);
    void parseKerningEntry(const std::string& line);
    void purgeKerningDictionary();
    void purgeFontDefDictionary();

    std::unordered_map<unsigned int, ccBMFontDef> m_fontDefDictionary;
    int m_nCommonHeight = 0;
    ccBMFontPadding m_tPadding;
    std::string m_sAtlasName;
    std::unordered_map<int, int> m_kerningDictionary;
    std::set<unsigned int>* m_pCharacterSet = nullptr;
};

// The configuration of a descriptor, parsed on first use and kept under the name exactly as given
// until the cache is removed. Null (and nothing cached) when the file cannot be read.
CCBMFontConfiguration* FNTConfigLoadFile(const char* file);
void FNTConfigRemoveCache();
