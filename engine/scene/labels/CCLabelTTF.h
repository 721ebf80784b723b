#pragma once

#include <string>

#include "core/math/CCGeometry.h"
#include "core/math/ccTypes.h"
#include "scene/CCSprite.h"
#include "scene/labels/CCLabelProtocol.h"

struct ccFontDefinition;

// A sprite showing its text drawn with a system font. Every change of the text, font name or
// font size renders the whole text into a new texture, and the label becomes exactly as large as
// that picture; unchanged values and font changes on an empty label render nothing. Texts and
// font names are never null (an empty text is one).
class CCLabelTTF : public CCSprite, public CCLabelProtocol
{
public:
    CCLabelTTF() = default;
    ~CCLabelTTF() override;

    // Centred horizontally, top-aligned, as large as the text.
    static CCLabelTTF* create(const char* string, const char* fontName, float fontSize);
    // Alignments: 0 left, 1 centre, 2 right; 0 top, 1 centre, 2 bottom. Dimensions (0, 0) make
    // the box as large as the text.
    static CCLabelTTF* create(const char* string, const char* fontName, float fontSize,
                              const CCSize& dimensions, int hAlignment, int vAlignment);

    bool initWithString(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                        int hAlignment, int vAlignment);
    // Empty, "Helvetica" 12, left and top.
    bool init() override;

    void setString(const char* label) override;
    const char* getString() override;

    void setFontSize(float fontSize);
    float getFontSize() const { return m_fFontSize; }
    void setFontName(const char* fontName);
    const char* getFontName() const { return m_pFontName ? m_pFontName->c_str() : ""; }
    CCSize getDimensions() const { return m_tDimensions; }
    int getHorizontalAlignment() const { return m_hAlignment; }
    int getVerticalAlignment() const { return m_vAlignment; }

    // Renders the text and shows the new texture whole. Always true.
    bool updateTexture();
    // Sizes in pixels when adjusting for the content scale factor.
    ccFontDefinition _prepareTextDefinition(bool adjustForResolution);

private:
    CCSize m_tDimensions;
    int m_hAlignment = 1;
    int m_vAlignment = 0;
    std::string* m_pFontName = nullptr;
    float m_fFontSize = 0.0f;
    std::string m_string;
    bool m_shadowEnabled = false;
    CCSize m_shadowOffset;
    float m_shadowOpacity = 0.0f;
    float m_shadowBlur = 0.0f;
    bool m_strokeEnabled = false;
    ccColor3B m_strokeColor = {0, 0, 0};
    float m_strokeSize = 0.0f;
    ccColor3B m_textFillColor = {255, 255, 255};
};
