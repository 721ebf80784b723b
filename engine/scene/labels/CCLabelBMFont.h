#pragma once

#include <string>
#include <vector>

#include "core/math/CCGeometry.h"
#include "core/math/ccTypes.h"
#include "scene/CCRGBAProtocol.h"
#include "scene/CCSpriteBatchNode.h"
#include "scene/labels/CCLabelProtocol.h"

class CCBMFontConfiguration;
class CCSprite;

// Alignments of the lines of a bitmap-font label.
enum
{
    kCCLabelBMFontAlignmentLeft = 0,
    kCCLabelBMFontAlignmentCenter = 1,
    kCCLabelBMFontAlignmentRight = 2,
};

// A text drawn with a bitmap font: the character at position i of the text is the child sprite
// tagged i, all of them drawn by this batch node in one call. Sprites are reused by tag when the
// text changes and never removed; characters the font lacks (and line feeds) take a position but
// no sprite. The label pushes its colour and opacity down to its characters itself and reports
// itself as not cascading.
class CCLabelBMFont : public CCSpriteBatchNode, public CCLabelProtocol, public CCRGBAProtocol
{
public:
    CCLabelBMFont() = default;
    ~CCLabelBMFont() override;

    // Forgets every cached font descriptor.
    static void purgeCachedData();

    // Left-aligned, no wrapping.
    static CCLabelBMFont* create(const char* str, const char* fntFile);
    // Null when the descriptor cannot be read or its texture cannot be loaded. A width of 0 or
    // less means no wrapping.
    static CCLabelBMFont* create(const char* str, const char* fntFile, float width, int alignment,
                                 const CCPoint& imageOffset);

    // No font and an empty texture.
    bool init() override;
    bool initWithString(const char* str, const char* fntFile, float width, int alignment,
                        const CCPoint& imageOffset);

    // Wrapping depends on the scale, so these lay the text out again.
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    void setAnchorPoint(const CCPoint& point) override;

    void setString(const char* newString) override;
    virtual void setString(const char* newString, bool needUpdateLabel);
    // The caller's last text.
    const char* getString() override;
    virtual void setCString(const char* label);
    // Lays the caller's text out again, wrapped to the width and aligned.
    virtual void updateLabel();
    virtual void setAlignment(int alignment);
    virtual void setWidth(float width);
    // Breaks lines anywhere instead of only at spaces.
    virtual void setLineBreakWithoutSpace(bool breakWithoutSpace);

    bool isOpacityModifyRGB() override;
    void setOpacityModifyRGB(bool value) override;
    GLubyte getOpacity() override;
    GLubyte getDisplayedOpacity() override;
    void setOpacity(GLubyte opacity) override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;
    // Always false: the children never take the label's values on their own.
    bool isCascadeOpacityEnabled() override;
    void setCascadeOpacityEnabled(bool cascadeOpacityEnabled) override;
    const ccColor3B& getColor() override;
    const ccColor3B& getDisplayedColor() override;
    void setColor(const ccColor3B& color) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    bool isCascadeColorEnabled() override;
    void setCascadeColorEnabled(bool cascadeColorEnabled) override;

    // With needUpdateLabel the text is the caller's (wrapped and aligned afterwards); without, it
    // is the text as displayed.
    virtual void setString(const unsigned short* newString, bool needUpdateLabel);

    // Positions, shows and (when new) creates the character sprites of the displayed text, and
    // sizes the label to it.
    void createFontChars();
    int kerningAmountForFirst(unsigned short first, unsigned short second);

    const char* getFntFile() const { return m_sFntFile.c_str(); }
    CCBMFontConfiguration* getConfiguration() const { return m_pConfiguration; }
    int getAlignment() const { return m_pAlignment; }
    float getWidth() const { return m_fWidth; }
    bool isLineBreakWithoutSpace() const { return m_bLineBreakWithoutSpaces; }
    // The text as displayed, with the line feeds wrapping added; null before the first text.
    const unsigned short* getDisplayedString() const { return m_sString; }

private:
    float getLetterPosXLeft(CCSprite* sprite);
    float getLetterPosXRight(CCSprite* sprite);
    // The character sprites indexed by tag (null where none), the first child of each tag as
    // getChildByTag finds it.
    std::vector<CCSprite*> spritesByTag();
    void wrapLines();
    void alignLines();

    unsigned short* m_sString = nullptr;
    std::string m_sFntFile;
    unsigned short* m_sInitialString = nullptr;
    std::string m_sInitialStringUTF8;
    int m_pAlignment = kCCLabelBMFontAlignmentCenter;
    float m_fWidth = -1.0f;
    CCBMFontConfiguration* m_pConfiguration = nullptr;
    bool m_bLineBreakWithoutSpaces = false;
    CCPoint m_tImageOffset;
    GLubyte m_cDisplayedOpacity = 255;
    GLubyte m_cRealOpacity = 255;
    ccColor3B m_tDisplayedColor = {255, 255, 255};
    ccColor3B m_tRealColor = {255, 255, 255};
    bool m_bCascadeColorEnabled = true;
    bool m_bCascadeOpacityEnabled = true;
    bool m_bIsOpacityModifyRGB = false;
};

// A new 16-bit string (free with delete[]) with the units of str; empty for null.
unsigned short* copyUTF16StringN(const unsigned short* str);
