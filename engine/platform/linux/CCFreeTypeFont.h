#pragma once

#include <memory>
#include <string>

#include "core/math/CCGeometry.h"

struct FT_FaceRec_;

// How text is painted by CCFreeTypeFont::drawInRect. Colours are 0 to 1.
struct CCTextPaint
{
    float fill[3] = {1.0f, 1.0f, 1.0f};
    bool stroke = false;
    float strokeColor[3] = {0.0f, 0.0f, 0.0f};
    // Width of the line drawn along the glyph outlines, centred on them.
    float strokeSize = 0.0f;
    bool shadow = false;
    // Positive y moves the shadow up.
    CCSize shadowOffset;
    float shadowBlur = 0.0f;
};

// A font at one pixel size, rendered with FreeType from a face that fontconfig found. Glyphs the
// face lacks (Chinese text) come from the fallback family. Main thread only.
class CCFreeTypeFont
{
public:
    static constexpr const char* kSystemFamily = "DejaVu Sans";
    static constexpr const char* kFallbackFamily = "WenQuanYi Micro Hei";

    // The installed font whose family, full name, PostScript name or file name without extension
    // is name (case ignored); null when there is none or the size is not positive.
    static std::unique_ptr<CCFreeTypeFont> fontWithName(const char* name, int pixelSize);
    // The system family at that size; null when it is not installed or the size is not positive.
    static std::unique_ptr<CCFreeTypeFont> systemFontOfSize(int pixelSize);

    ~CCFreeTypeFont();
    CCFreeTypeFont(const CCFreeTypeFont&) = delete;
    CCFreeTypeFont& operator=(const CCFreeTypeFont&) = delete;

    int getPixelSize() const { return m_nPixelSize; }

    // Size of one line of text (no line breaks) wrapped by words at the constraint's width, and
    // cut to as many lines as fit in its height (at least one). A limit of 0 or less means none.
    // Trailing spaces of a wrapped line do not count; an empty text is one empty line high.
    CCSize sizeWithFont(const std::string& line, const CCSize& constraint);

    // Draws text, whose lines are separated by "\n", into the top-down rectangle rect of an RGBA8
    // premultiplied bitmap, every texel of which it writes: what it held before does not show.
    // Each line wraps by words at the rectangle's width and is aligned within it (0 left,
    // 1 centre, 2 right); lines that do not fit the rectangle's height whole are left out.
    // Everything is clipped to the bitmap.
    void drawInRect(const char* text, const CCRect& rect, int alignment, const CCTextPaint& paint,
                    unsigned char* pixels, int bitmapWidth, int bitmapHeight);

private:
    CCFreeTypeFont(FT_FaceRec_* face, FT_FaceRec_* fallback, int pixelSize);
    static std::unique_ptr<CCFreeTypeFont> fontForFile(const std::string& file, int index, int pixelSize);
    void activate();

    FT_FaceRec_* m_pFace;
    // Null when the fallback family is not installed or is the font itself.
    FT_FaceRec_* m_pFallback;
    int m_nPixelSize;
};

// Splits text at every "\n", measures each line with the font in the constraint, and gives the
// widest line's width and the sum of the line heights.
CCSize calculateStringSize(const char* text, CCFreeTypeFont* font, const CCSize& constraint);
