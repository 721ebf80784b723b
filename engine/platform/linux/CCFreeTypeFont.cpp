/*
 * Finds fonts through fontconfig, opens them with FreeType, and measures or draws UTF-8 text into
 * a four-byte-per-texel bitmap. Measuring and drawing share one path, decodeUtf8, shape and then
 * wrap, so both break lines at the same places for the same width. Drawing then blends cached
 * glyph bitmaps into coverage masks and colours them in a last step. Faces, lookups, advances and
 * bitmaps live in one FontSystem for the whole process, without locking, so calls must not
 * overlap. A shared face has one current size, hence activate() has to run before any metric or
 * glyph is read.
 */
#include "platform/linux/CCFreeTypeFont.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace {

// One face on disk; index selects it inside a collection that holds several.
struct FontFile
{
    std::string path;
    int index = 0;
};

// A glyph rendered once, as FreeType gave it: the same glyph at the same size draws the same
// coverage wherever its whole-pixel pen lands.
struct RenderedGlyph
{
    // Stays false when loading or rendering failed. Such an entry is kept too, so the failure is
    // not tried again while it remains cached.
    bool drawn = false;
    // left runs from the pen to the bitmap's first column, top from the baseline up to its first
    // row.
    int left = 0;
    int top = 0;
    unsigned int rows = 0;
    unsigned int width = 0;
    // Bytes from one row to the next, which may be more than the width needs; in a mono bitmap a
    // byte holds eight pixels.
    int pitch = 0;
    unsigned char pixelMode = 0;
    std::vector<unsigned char> buffer;
};

// A glyph of a face at a pixel size; 0 for the glyph's own fill, else 1 + the stroke's radius (16.16).
using GlyphKey = std::tuple<FT_Face, int, FT_UInt, FT_Fixed>;

// Faces stay open for the whole run: labels are rendered again and again with the same fonts,
// and so are their glyphs' advances and bitmaps.
struct FontSystem
{
    FT_Library library = nullptr;
    // Remembers a failed start of FreeType, so it is tried once and not for each label.
    bool libraryFailed = false;
    // Keyed by path and index, as in "/fonts/a.ttc#2". A null face records a file that would not
    // open.
    std::map<std::string, FT_Face> faces;
    std::map<std::string, std::optional<FontFile>> lookups;
    // The pixel size each face was last set to: setting it again runs the font's size program.
    std::map<FT_Face, int> faceSizes;
    // Both tables are keyed by face pointer, which works because faces are not closed: a closed
    // face's address could come back for another font.
    std::map<GlyphKey, FT_Pos> advances;
    std::map<GlyphKey, RenderedGlyph> rendered;
};

// Enough for the texts of several screens in two scripts; past it the bitmaps are made afresh.
constexpr size_t kMaxRenderedGlyphs = 8192;

// The system is allocated once and not destroyed, so fonts used by other static objects during
// exit still find their faces.
FontSystem& fontSystem()
{
    static FontSystem* system = new FontSystem();
    return *system;
}

FT_Library library()
{
    FontSystem& system = fontSystem();
    if (!system.library && !system.libraryFailed) {
        if (FT_Init_FreeType(&system.library) != 0) {
            system.library = nullptr;
            system.libraryFailed = true;
        }
    }
    return system.library;
}

bool equalsIgnoringCase(const char* a, const char* b)
{
    return FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(a), reinterpret_cast<const FcChar8*>(b)) == 0;
}

// A property can hold several values, such as a family name in several languages, so the index
// goes up until fontconfig reports no further one.
bool patternHasValue(FcPattern* pattern, const char* object, const char* name)
{
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, object, i, &value) == FcResultMatch; ++i) {
        if (equalsIgnoringCase(reinterpret_cast<const char*>(value), name)) return true;
    }
    return false;
}

std::string fileStem(const char* path)
{
    std::string stem(path);
    const size_t slash = stem.rfind('/');
    if (slash != std::string::npos) stem.erase(0, slash + 1);
    const size_t dot = stem.rfind('.');
    // "/fonts/Foo.Bold.ttf" gives "Foo.Bold": only the last extension goes. A name whose only dot
    // comes first is kept whole, since cutting there would leave nothing.
    if (dot != std::string::npos && dot > 0) stem.erase(dot);
    return stem;
}

std::optional<FontFile> fileOf(FcPattern* pattern)
{
    FcChar8* file = nullptr;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
    int index = 0;
    FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
    // Copies the path out of the pattern, which owns the string; callers destroy the pattern right
    // after. A missing index reads as 0, the first face.
    return FontFile{reinterpret_cast<const char*>(file), index};
}

// Searches in two stages, the cheap best match first and the walk over every installed font only
// when that fails. Names are compared without regard to case; an empty name finds nothing.
std::optional<FontFile> searchFontconfig(const std::string& name)
{
    FcConfig* config = FcConfigGetCurrent();
    if (!config || name.empty()) return std::nullopt;
    const char* wanted = name.c_str();

    // Families first: fontconfig's best match, taken only when it really carries the name (the
    // match is never empty, it falls back to some other family).
    std::optional<FontFile> found;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(wanted));
    // FcFontMatch expects both substitutions to have been applied to the pattern, the
    // configuration's rules first and the defaults after them.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (match) {
        if (patternHasValue(match, FC_FAMILY, wanted) || patternHasValue(match, FC_FULLNAME, wanted) ||
            patternHasValue(match, FC_POSTSCRIPT_NAME, wanted)) {
            found = fileOf(match);
        }
        FcPatternDestroy(match);
    }
    if (found) return found;

    // Then full names, PostScript names and file names of every installed font.
    FcPattern* any = FcPatternCreate();
    // The listed fonts carry only the properties named here, so whatever the loop below or fileOf
    // reads must be in this set.
    FcObjectSet* objects = FcObjectSetBuild(FC_FULLNAME, FC_POSTSCRIPT_NAME, FC_FILE, FC_INDEX, nullptr);
    FcFontSet* fonts = FcFontList(config, any, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(any);
    if (!fonts) return std::nullopt;
    // The first font that matches wins, in the order fontconfig lists them.
    for (int i = 0; i < fonts->nfont && !found; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcChar8* file = nullptr;
        const bool fileMatches =
            FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch &&
            equalsIgnoringCase(fileStem(reinterpret_cast<const char*>(file)).c_str(), wanted);
        if (fileMatches || patternHasValue(font, FC_FULLNAME, wanted) ||
            patternHasValue(font, FC_POSTSCRIPT_NAME, wanted)) {
            found = fileOf(font);
        }
    }
    // Frees the patterns along with the set; found holds its own copy of the path.
    FcFontSetDestroy(fonts);
    return found;
}

std::optional<FontFile> lookUpFont(const std::string& name)
{
    auto& lookups = fontSystem().lookups;
    auto it = lookups.find(name);
    // Misses are stored as well, as empty optionals, because a miss costs a walk over all fonts. A
    // font installed during the run is therefore not found under a name that has already missed.
    if (it == lookups.end()) it = lookups.emplace(name, searchFontconfig(name)).first;
    return it->second;
}

// Returns the one shared face for this file and index, or null. The table owns it, so callers must
// not close it, and its pixel size is whatever the last user set.
FT_Face openFace(const FontFile& file)
{
    FT_Library lib = library();
    if (!lib) return nullptr;
    const std::string key = file.path + "#" + std::to_string(file.index);
    auto& faces = fontSystem().faces;
    auto it = faces.find(key);
    if (it != faces.end()) return it->second;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, file.path.c_str(), file.index, &face) != 0) face = nullptr;
    faces.emplace(key, face);
    return face;
}

bool setPixelSize(FT_Face face, int pixelSize)
{
    int& current = fontSystem().faceSizes[face];
    if (current == pixelSize) return true;
    // Marks the size as unknown before the attempt. If FreeType refuses, the next call then tries
    // again instead of trusting the old entry.
    current = 0;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    current = pixelSize;
    return true;
}

FT_Face fallbackFace()
{
    // Goes through both caches, so asking for it with every new font is cheap. Null when the
    // fallback family is not installed.
    const std::optional<FontFile> file = lookUpFont(CCFreeTypeFont::kFallbackFamily);
    return file ? openFace(*file) : nullptr;
}

// Text -----------------------------------------------------------------------------------------

// Invalid sequences become U+FFFD.
std::u32string decodeUtf8(const char* text, size_t length)
{
    std::u32string out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (i < length) {
        // The lead byte's high bits tell how many continuation bytes follow, and its low bits
        // start the code. E4 B8 AD has two: 4, then 0x138, then 0x4E2D.
        const unsigned char lead = bytes[i];
        int extra = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            // The length test comes first, so a sequence cut off at the end of the text does not
            // read beyond it.
            if (i + k >= length || (bytes[i + k] & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        if (!valid) {
            out.push_back(0xFFFD);
            // Moves on by one byte only, so that a valid character right after a broken lead is
            // not swallowed. E4 B8 at the end of the text gives two U+FFFD, one for each byte.
            ++i;
            continue;
        }
        out.push_back(code);
        i += extra + 1;
    }
    return out;
}

// Besides ideographs the ranges take in Hangul, kana, CJK punctuation and fullwidth forms, which
// wrap therefore breaks as freely.
bool isCjk(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// One character ready for layout. face is the font's own or the fallback, whichever index belongs
// to; index 0 is the face's missing-glyph shape.
struct Glyph
{
    char32_t code;
    FT_Face face;
    FT_UInt index;
    FT_Pos advance;  // 26.6
};

// A half-open range [begin, end) of the glyph vector, with the height it needs in whole pixels.
struct Line
{
    size_t begin;
    size_t end;
    FT_Pos width;  // 26.6, trailing spaces left out
    int ascent;
    int descent;

    int height() const { return ascent + descent; }
    // Rounds up to whole pixels: 641 units, a little over 10 pixels, give 704 >> 6 = 11, while
    // exactly 640 stay 10.
    int pixelWidth() const { return static_cast<int>((width + 63) >> 6); }
};

// Reads the metrics of the face's current size, so setPixelSize must have run. Rounding up keeps
// lines from overlapping.
int faceAscent(FT_Face face)
{
    return static_cast<int>((face->size->metrics.ascender + 63) >> 6);
}

int faceDescent(FT_Face face)
{
    // FreeType gives the descender as a negative number below the baseline; the sign is turned
    // first so that rounding up adds room: -250 becomes 313 >> 6 = 4.
    return static_cast<int>((-face->size->metrics.descender + 63) >> 6);
}

// The face must already be at pixelSize: the size here only forms the key, and a mismatch would
// store a wrong advance for the rest of the run. A glyph that fails to load is stored with no
// width.
FT_Pos advanceOf(FT_Face face, int pixelSize, FT_UInt index)
{
    auto& advances = fontSystem().advances;
    const GlyphKey key{face, pixelSize, index, 0};
    auto it = advances.find(key);
    if (it == advances.end()) {
        const FT_Pos advance = FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0 ? face->glyph->advance.x : 0;
        it = advances.emplace(key, advance).first;
    }
    return it->second;
}

// Makes exactly one glyph per character, so positions in the result equal positions in codes.
// There is no kerning or joining of letters.
std::vector<Glyph> shape(const std::u32string& codes, FT_Face face, FT_Face fallback, int pixelSize)
{
    std::vector<Glyph> glyphs;
    glyphs.reserve(codes.size());
    for (char32_t code : codes) {
        Glyph glyph{code, face, 0, 0};
        // Control characters (a stray "\r" or tab) take no room and draw nothing.
        if (code >= 0x20) {
            glyph.index = FT_Get_Char_Index(face, code);
            // Index 0 means the face lacks the character. If the fallback lacks it too, the main
            // face's missing-glyph shape is kept, with its advance.
            if (glyph.index == 0 && fallback) {
                const FT_UInt other = FT_Get_Char_Index(fallback, code);
                if (other != 0) {
                    glyph.face = fallback;
                    glyph.index = other;
                }
            }
            glyph.advance = advanceOf(glyph.face, pixelSize, glyph.index);
        }
        glyphs.push_back(glyph);
    }
    return glyphs;
}

Line measureLine(const std::vector<Glyph>& glyphs, size_t begin, size_t end, FT_Face face)
{
    // Starting from the main face's metrics gives an empty line its normal height.
    Line line{begin, end, 0, faceAscent(face), faceDescent(face)};
    size_t visibleEnd = end;
    while (visibleEnd > begin && glyphs[visibleEnd - 1].code == U' ') --visibleEnd;
    for (size_t i = begin; i < end; ++i) {
        if (i < visibleEnd) line.width += glyphs[i].advance;
        // A fallback glyph with taller metrics raises the whole line, so lines of one text can
        // differ in height.
        line.ascent = std::max(line.ascent, faceAscent(glyphs[i].face));
        line.descent = std::max(line.descent, faceDescent(glyphs[i].face));
    }
    return line;
}

// Greedy word wrap; a word wider than the limit is broken between characters, and Chinese text
// may break between any two characters. maxWidth 0 means no limit.
std::vector<Line> wrap(const std::vector<Glyph>& glyphs, FT_Pos maxWidth, FT_Face face)
{
    std::vector<Line> lines;
    size_t start = 0;
    // The body runs at least once, so empty text still yields one empty line and blank paragraphs
    // keep their height.
    do {
        FT_Pos width = 0;
        // Index of the first glyph that could open the next line; equal to start while no break
        // has been seen.
        size_t lastBreak = start;
        size_t end = glyphs.size();
        for (size_t j = start; j < glyphs.size(); ++j) {
            const Glyph& glyph = glyphs[j];
            // Requiring j > start puts at least one glyph on every line, without which a limit
            // narrower than a glyph would loop forever. A space may pass the limit, since
            // measureLine leaves trailing spaces out.
            if (maxWidth > 0 && j > start && width + glyph.advance > maxWidth && glyph.code != U' ') {
                // With advances of 10 and a limit of 40, "ab cd" overflows at "d"; the last break
                // is 3, so the line is "ab " and the next starts at "c".
                end = lastBreak > start ? lastBreak : j;
                break;
            }
            width += glyph.advance;
            const bool nextIsCjk = j + 1 < glyphs.size() && isCjk(glyphs[j + 1].code);
            if (glyph.code == U' ' || isCjk(glyph.code) || nextIsCjk) lastBreak = j + 1;
        }
        lines.push_back(measureLine(glyphs, start, end, face));
        // Spaces at the break are dropped, so the next line does not begin with a gap, and spaces
        // left over at the end make no line of their own.
        start = end;
        while (start < glyphs.size() && glyphs[start].code == U' ') ++start;
    } while (start < glyphs.size());
    return lines;
}

// Rendering -------------------------------------------------------------------------------------

struct Mask
{
    // Coverage is stored row by row, top first, one byte per pixel and without padding.
    int width;
    int height;
    std::vector<unsigned char> coverage;

    Mask(int w, int h) : width(w), height(h), coverage(static_cast<size_t>(w) * h, 0) {}

    // Source-over of a glyph bitmap whose top-left pixel lands at (x, y).
    void blend(const RenderedGlyph& bitmap, int x, int y)
    {
        // A bitmap without a positive pitch has no copied buffer; a space, for example, has
        // nothing to draw.
        if (!bitmap.drawn || bitmap.pitch <= 0) return;
        for (unsigned int row = 0; row < bitmap.rows; ++row) {
            const int dy = y + static_cast<int>(row);
            // Pixels outside the mask are skipped one by one, so a glyph hanging over an edge is
            // clipped and the rest of it still drawn.
            if (dy < 0 || dy >= height) continue;
            const unsigned char* src = bitmap.buffer.data() + static_cast<size_t>(row) * bitmap.pitch;
            for (unsigned int col = 0; col < bitmap.width; ++col) {
                const int dx = x + static_cast<int>(col);
                if (dx < 0 || dx >= width) continue;
                unsigned int s = 0;
                if (bitmap.pixelMode == FT_PIXEL_MODE_MONO) {
                    // Mono rows pack eight pixels to a byte, leftmost in the highest bit: column
                    // 10 is bit 0x20 of byte 1.
                    s = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
                } else if (bitmap.pixelMode == FT_PIXEL_MODE_GRAY) {
                    s = src[col];
                }
                unsigned char& d = coverage[static_cast<size_t>(dy) * width + dx];
                // Overlapping glyphs join without passing 255: 128 over 128 gives 256 - 64 = 192,
                // and 255 over anything stays 255.
                d = static_cast<unsigned char>(s + d - (s * d + 127) / 255);
            }
        }
    }
};

// Renders glyph into out; the caller frees whichever glyph it then holds.
void renderGlyph(FT_Glyph& glyph, RenderedGlyph& out)
{
    // On success the call frees the glyph passed in and puts the bitmap glyph in its place; on
    // failure the old one stays and out remains undrawn.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) return;
    const FT_Bitmap& bitmap = reinterpret_cast<FT_BitmapGlyph>(glyph)->bitmap;
    out.drawn = true;
    out.left = reinterpret_cast<FT_BitmapGlyph>(glyph)->left;
    out.top = reinterpret_cast<FT_BitmapGlyph>(glyph)->top;
    out.rows = bitmap.rows;
    out.width = bitmap.width;
    out.pitch = bitmap.pitch;
    out.pixelMode = bitmap.pixel_mode;
    // The pixels are copied because FreeType's buffer goes away with the glyph.
    if (bitmap.pitch > 0)
        out.buffer.assign(bitmap.buffer, bitmap.buffer + static_cast<size_t>(bitmap.rows) * bitmap.pitch);
}

// The glyph's fill (without a stroker) or the stroke along its outline, set to strokeRadius,
// rendered the first time it is asked for.
const RenderedGlyph& renderedGlyph(const Glyph& glyph, int pixelSize, FT_Stroker stroker,
                                   FT_Fixed strokeRadius)
{
    auto& rendered = fontSystem().rendered;
    // Adding 1 keeps a stroke whose radius rounds to 0 apart from the fill, which has 0 in that
    // place.
    const GlyphKey key{glyph.face, pixelSize, glyph.index, stroker ? 1 + strokeRadius : 0};
    auto it = rendered.find(key);
    if (it != rendered.end()) return it->second;
    // Empties the whole table, which ends every reference returned before. A caller must finish
    // with one result before asking for the next.
    if (rendered.size() >= kMaxRenderedGlyphs) rendered.clear();
    // The entry goes in before rendering, so each early return below leaves an undrawn glyph in
    // the cache.
    RenderedGlyph& out = rendered[key];
    if (FT_Load_Glyph(glyph.face, glyph.index, FT_LOAD_DEFAULT) != 0) return out;
    FT_Glyph outline = nullptr;
    if (FT_Get_Glyph(glyph.face->glyph, &outline) != 0) return out;
    if (!stroker) {
        renderGlyph(outline, out);
    } else if (outline->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Only outlines can be stroked; a glyph that exists as a bitmap gets its fill but no
        // stroke.
        if (FT_Glyph_Stroke(&outline, stroker, 1) == 0) renderGlyph(outline, out);
    }
    FT_Done_Glyph(outline);
    return out;
}

void drawGlyph(const Glyph& glyph, int pixelSize, int penX, int baseline, Mask& fill, Mask* stroke,
               FT_Fixed strokeRadius, FT_Stroker stroker)
{
    if (stroke && stroker) {
        // The stroke is blended before the fill is requested, because that request may empty the
        // cache and take this reference with it.
        const RenderedGlyph& line = renderedGlyph(glyph, pixelSize, stroker, strokeRadius);
        stroke->blend(line, penX + line.left, baseline - line.top);
    }
    const RenderedGlyph& body = renderedGlyph(glyph, pixelSize, nullptr, 0);
    // Rows count downwards while top counts upwards, hence the subtraction: pen 20, baseline 30,
    // left 1 and top 12 put the corner at (21, 18).
    fill.blend(body, penX + body.left, baseline - body.top);
}

// One direction of a separable blur: along rows, or down columns.
void blurPass(const std::vector<float>& in, std::vector<float>& out, int width, int height, bool alongRows,
              const std::vector<float>& kernel)
{
    // The kernel has an odd length with its centre at radius. in and out must be different
    // buffers, as later pixels still read the unblurred neighbours.
    const int radius = static_cast<int>(kernel.size() / 2);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float acc = 0.0f;
            for (int k = -radius; k <= radius; ++k) {
                const int sx = alongRows ? x + k : x;
                const int sy = alongRows ? y : y + k;
                // Samples beyond the edge count as zero, so the blur fades out towards the
                // bitmap's border.
                if (sx < 0 || sx >= width || sy < 0 || sy >= height) continue;
                acc += in[static_cast<size_t>(sy) * width + sx] * kernel[k + radius];
            }
            out[static_cast<size_t>(y) * width + x] = acc;
        }
    }
}

// Gaussian over a coverage mask held as floats 0 to 1.
void gaussianBlur(std::vector<float>& values, int width, int height, float blur)
{
    // Three sigmas on either side hold nearly all of the curve: a blur of 2 gives sigma 1, radius
    // 3 and seven weights.
    const float sigma = blur / 2.0f;
    const int radius = static_cast<int>(std::ceil(sigma * 3.0f));
    if (radius < 1) return;
    std::vector<float> kernel(2 * radius + 1);
    float sum = 0.0f;
    for (int i = -radius; i <= radius; ++i) {
        kernel[i + radius] = std::exp(-(i * i) / (2.0f * sigma * sigma));
        sum += kernel[i + radius];
    }
    // Weights that add up to 1 leave the inside of a large even area unchanged.
    for (float& k : kernel) k /= sum;

    std::vector<float> temp(values.size(), 0.0f);
    // Two one-way passes equal the full square kernel at far less cost: 14 samples per pixel
    // instead of 49 at radius 3.
    blurPass(values, temp, width, height, true, kernel);
    blurPass(temp, values, width, height, false, kernel);
}

// Clamps before scaling, since a value outside 0 to 1 would wrap around in the byte. 0.5 becomes
// 128.
unsigned char toByte(float value)
{
    return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// The default shadow: black at a third of full alpha.
constexpr float kShadowAlpha = 1.0f / 3.0f;

}  // namespace

CCFreeTypeFont::CCFreeTypeFont(FT_FaceRec_* face, FT_FaceRec_* fallback, int pixelSize)
    : m_pFace(face), m_pFallback(fallback), m_nPixelSize(pixelSize)
{
}

// Nothing to free: both faces belong to the FontSystem and may be in use by other fonts.
CCFreeTypeFont::~CCFreeTypeFont() = default;

// Null for a null name, a size that is not positive, a name no installed font carries, or a file
// FreeType can't use.
std::unique_ptr<CCFreeTypeFont> CCFreeTypeFont::fontWithName(const char* name, int pixelSize)
{
    if (!name || pixelSize <= 0) return nullptr;
    const std::optional<FontFile> file = lookUpFont(name);
    return file ? fontForFile(file->path, file->index, pixelSize) : nullptr;
}

std::unique_ptr<CCFreeTypeFont> CCFreeTypeFont::systemFontOfSize(int pixelSize)
{
    return fontWithName(kSystemFamily, pixelSize);
}

std::unique_ptr<CCFreeTypeFont> CCFreeTypeFont::fontForFile(const std::string& path, int index, int pixelSize)
{
    FT_Face face = openFace(FontFile{path, index});
    if (!face || !setPixelSize(face, pixelSize)) return nullptr;
    FT_Face fallback = fallbackFace();
    // When the font is itself the fallback, a second search of the same face could not find
    // anything more.
    if (fallback == face) fallback = nullptr;
    return std::unique_ptr<CCFreeTypeFont>(new CCFreeTypeFont(face, fallback, pixelSize));
}

// Faces are shared between fonts of different sizes.
void CCFreeTypeFont::activate()
{
    // Another font may have left the shared face at its own size. When the size is already right
    // this costs one table lookup.
    setPixelSize(m_pFace, m_nPixelSize);
    if (m_pFallback) setPixelSize(m_pFallback, m_nPixelSize);
}

// Measures one paragraph; calculateStringSize splits the text at newlines first. A width or height
// of 0 in the constraint means no limit.
CCSize CCFreeTypeFont::sizeWithFont(const std::string& line, const CCSize& constraint)
{
    activate();
    const std::vector<Glyph> glyphs =
        shape(decodeUtf8(line.data(), line.size()), m_pFace, m_pFallback, m_nPixelSize);
    const FT_Pos maxWidth = constraint.width > 0 ? static_cast<FT_Pos>(constraint.width * 64.0f) : 0;
    const std::vector<Line> lines = wrap(glyphs, maxWidth, m_pFace);
    int width = 0;
    int height = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The first line counts even when it is taller than the constraint, so the result is not
        // empty; later lines are added only while they fit.
        if (i > 0 && constraint.height > 0 && height + lines[i].height() > constraint.height) break;
        width = std::max(width, lines[i].pixelWidth());
        height += lines[i].height();
    }
    return CCSize(static_cast<float>(width), static_cast<float>(height));
}

// Overwrites every texel of pixels, which must hold bitmapWidth * bitmapHeight * 4 bytes: three
// colour bytes already multiplied by coverage, then alpha. The text is first gathered in masks, so
// overlapping glyphs merge before any colour is applied.
void CCFreeTypeFont::drawInRect(const char* text, const CCRect& rect, int alignment, const CCTextPaint& paint,
                                unsigned char* pixels, int bitmapWidth, int bitmapHeight)
{
    activate();

    Mask fill(bitmapWidth, bitmapHeight);
    const bool stroking = paint.stroke && paint.strokeSize > 0.0f;
    std::unique_ptr<Mask> stroke = stroking ? std::make_unique<Mask>(bitmapWidth, bitmapHeight) : nullptr;
    // The line is centred on the outline: half of it lies outside the glyph.
    const FT_Fixed strokeRadius = static_cast<FT_Fixed>(paint.strokeSize * 32.0f);
    FT_Stroker stroker = nullptr;
    if (stroking && FT_Stroker_New(library(), &stroker) == 0) {
        // The radius is in the outline's units of 1/64 pixel: a strokeSize of 2 gives 64, one
        // pixel to each side. If no stroker could be made, the stroke mask stays empty and the
        // fill is drawn alone.
        FT_Stroker_Set(stroker, strokeRadius, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    }

    const int left = static_cast<int>(std::floor(rect.origin.x));
    const int bottom = static_cast<int>(std::floor(rect.origin.y + rect.size.height));
    const FT_Pos maxWidth = rect.size.width > 0 ? static_cast<FT_Pos>(rect.size.width * 64.0f) : 0;
    int top = static_cast<int>(std::floor(rect.origin.y));
    bool full = false;
    const char* paragraph = text;
    while (!full) {
        const char* newline = std::strchr(paragraph, '\n');
        const size_t length = newline ? static_cast<size_t>(newline - paragraph) : std::strlen(paragraph);
        const std::vector<Glyph> glyphs =
            shape(decodeUtf8(paragraph, length), m_pFace, m_pFallback, m_nPixelSize);
        for (const Line& line : wrap(glyphs, maxWidth, m_pFace)) {
            // Lines are drawn whole or not at all. The first one that would cross the bottom ends
            // the text, and full carries that out to the paragraph loop.
            if (top + line.height() > bottom) {
                full = true;
                break;
            }
            float offset = 0.0f;
            // 1 centres the line, 2 sets it to the right, and other values leave it at the left. A
            // 41 pixel line in a 100 pixel box gets 29.5, floored to 29.
            if (alignment == 1) offset = (rect.size.width - static_cast<float>(line.pixelWidth())) / 2.0f;
            if (alignment == 2) offset = rect.size.width - static_cast<float>(line.pixelWidth());
            FT_Pos pen = static_cast<FT_Pos>(left + static_cast<int>(std::floor(offset))) * 64;
            const int baseline = top + line.ascent;
            for (size_t i = line.begin; i < line.end; ++i) {
                if (glyphs[i].code >= 0x20) {
                    // The pen is cut to whole pixels for drawing, which lets one cached bitmap
                    // serve every position. The fraction stays in pen, so it still counts for the
                    // glyphs that follow.
                    drawGlyph(glyphs[i], m_nPixelSize, static_cast<int>(pen >> 6), baseline, fill,
                              stroke.get(), strokeRadius, stroker);
                }
                pen += glyphs[i].advance;
            }
            top += line.height();
        }
        if (!newline) break;
        // Text ending in a newline leads to one more, empty paragraph, which takes up a line here
        // as it does in calculateStringSize.
        paragraph = newline + 1;
    }
    if (stroker) FT_Stroker_Done(stroker);

    const size_t count = static_cast<size_t>(bitmapWidth) * bitmapHeight;
    // The colour of a texel from its fill and stroke coverage, the stroke drawn over the fill,
    // and its alpha before any shadow.
    const auto colour = [&paint](unsigned char* out, float f, float s) {
        // The fill shows only where the stroke leaves room: with f = 1 and s = 0.5 the result is
        // half of each colour.
        for (int c = 0; c < 3; ++c)
            out[c] = toByte(paint.strokeColor[c] * s + paint.fill[c] * f * (1.0f - s));
    };

    if (!paint.shadow) {
        // Without a shadow a texel depends on its own coverage only: one pass, straight into the
        // bitmap, and with no stroke a table of the 256 fill coverages.
        if (!stroke) {
            unsigned char table[256][4];
            for (int v = 0; v < 256; ++v) {
                const float f = static_cast<float>(v) / 255.0f;
                colour(table[v], f, 0.0f);
                table[v][3] = toByte(f);
            }
            std::memset(table[0], 0, 4);
            for (size_t i = 0; i < count; ++i) std::memcpy(pixels + i * 4, table[fill.coverage[i]], 4);
            return;
        }
        for (size_t i = 0; i < count; ++i) {
            unsigned char* out = pixels + i * 4;
            const unsigned char fv = fill.coverage[i];
            const unsigned char sv = stroke->coverage[i];
            if ((fv | sv) == 0) {
                std::memset(out, 0, 4);
                continue;
            }
            const float f = fv / 255.0f;
            const float s = sv / 255.0f;
            colour(out, f, s);
            out[3] = toByte(s + f * (1.0f - s));
        }
        return;
    }

    // Text coverage: the stroke is drawn over the fill.
    std::vector<float> alpha(count);
    for (size_t i = 0; i < count; ++i) {
        const float f = fill.coverage[i] / 255.0f;
        const float s = stroke ? stroke->coverage[i] / 255.0f : 0.0f;
        alpha[i] = s + f * (1.0f - s);
    }

    // Offsets in whole pixels, as the padding around the text was computed.
    const int dx = static_cast<int>(paint.shadowOffset.width);
    // Rows count downwards, so the sign is turned: an offset height of -3 gives dy = 3 and a
    // shadow three rows below the text. Fractions are cut off towards zero.
    const int dy = -static_cast<int>(paint.shadowOffset.height);
    std::vector<float> shadow(count, 0.0f);
    for (int y = 0; y < bitmapHeight; ++y) {
        // Looks back from the shadow's pixel to the text pixel that casts it; what falls outside
        // the bitmap is left at zero.
        const int sy = y - dy;
        if (sy < 0 || sy >= bitmapHeight) continue;
        for (int x = 0; x < bitmapWidth; ++x) {
            const int sx = x - dx;
            if (sx < 0 || sx >= bitmapWidth) continue;
            shadow[static_cast<size_t>(y) * bitmapWidth + x] = alpha[static_cast<size_t>(sy) * bitmapWidth + sx];
        }
    }
    if (paint.shadowBlur > 0.0f) gaussianBlur(shadow, bitmapWidth, bitmapHeight, paint.shadowBlur);

    for (size_t i = 0; i < count; ++i) {
        unsigned char* out = pixels + i * 4;
        // Most of a label's box is empty: no text and no shadow give a clear texel.
        if (alpha[i] == 0.0f && shadow[i] == 0.0f) {
            std::memset(out, 0, 4);
            continue;
        }
        const float f = fill.coverage[i] / 255.0f;
        const float s = stroke ? stroke->coverage[i] / 255.0f : 0.0f;
        const float a = alpha[i];
        colour(out, f, s);
        // Black adds nothing to the colour bytes, so the shadow shows up in alpha alone, and only
        // where the text leaves room. Full shadow without text gives a third, 85.
        out[3] = toByte(a + shadow[i] * kShadowAlpha * (1.0f - a));
    }
}

// Takes the widest paragraph and the sum of their heights. The constraint applies to each
// paragraph separately, so the total height may exceed it. Empty text measures one line high.
CCSize calculateStringSize(const char* text, CCFreeTypeFont* font, const CCSize& constraint)
{
    CCSize size;
    const char* line = text;
    while (true) {
        const char* newline = std::strchr(line, '\n');
        const size_t length = newline ? static_cast<size_t>(newline - line) : std::strlen(line);
        const CCSize lineSize = font->sizeWithFont(std::string(line, length), constraint);
        size.width = std::max(size.width, lineSize.width);
        size.height += lineSize.height;
        if (!newline) break;
        line = newline + 1;
    }
    return size;
}
