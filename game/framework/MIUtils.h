#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/math/CCGeometry.h"

class CCAnimate;
class CCFiniteTimeAction;
class CCMenuItem;
class CCNode;
class CCRenderTexture;
class CCSpriteFrame;
class CCString;
class CCTexture2D;
class MD5;
class MIMenu;

// Label font sizes are multiplied by this; nothing changes it.
extern float g_globalFontScale;

// Text, never null (what the players type and the string table's texts). The walks step by the
// UTF-8 lead byte and never pass the end of the text: a sequence cut short by the end stops the
// walk (and is not counted).
// A control character, DEL, or a sequence of four or more bytes (emoji and beyond).
bool hasInvalidInputChars(const char* text);
int utf8Length(const char* text);
bool isValidEmail(const char* text);
// Every piece between delimiters, empty ones included; "a," gives "a" and "". The delimiter is
// not empty.
std::vector<std::string> splitString(const std::string& text, const std::string& delimiter);

// Styles: 0 h:m:s of milliseconds, 1 m:s, 3 short amount (1.2M, 999.9K), 4 signed whole K/M,
// 5 and 6 per mille as whole percent (6 signed), 7 and 8 per mille with one decimal (8 signed).
// An autoreleased string, or null for styles without a form (2 and unknown ones).
CCString* formatNumber(int64_t value, int style, int64_t kilo, int64_t mega);
CCString* formatAmount(int64_t value);
// What a label shows for a number: formatNumber's text, or the number in full ("%lld") for the
// styles that have no form.
std::string formatNumberText(int64_t value, int style, int64_t kilo, int64_t mega);

// Milliseconds of the engine's clock (the wall clock unless a test installs another).
int64_t currentTimeMillis();

// The whole file found through the search paths, in a new buffer the caller frees with delete[];
// null when there is none. No missing-file popup.
unsigned char* readFileData(const char* path, const char* mode, unsigned long* size);
// The digest object of the whole file found through the search paths, or null when it is missing.
// The caller deletes it.
MD5* md5OfFile(const char* path);

// An animation of the cached sprite frames named by filling the format with 0 .. count - 1 (or
// count - 1 down to 0). The format (a text) comes from data files: it must hold exactly one "%d"
// and no other conversion, and each name at most 255 characters; otherwise null. Frames missing from
// the cache are logged and left out; null when none is found.
CCAnimate* createFrameAnimate(const char* nameFormat, int count, float delayPerFrame);
CCAnimate* createFrameAnimateReverse(const char* nameFormat, int count, float delayPerFrame);

// The game's pop for boxes: from kPopStartScale a node grows past full size and settles at 1
// (0.3 s); closing runs the same steps backwards, back to kPopStartScale.
constexpr float kPopStartScale = 0.01f;
CCFiniteTimeAction* createPopInAction();
CCFiniteTimeAction* createPopOutAction();

// Layout in fractions of the parent's content size; positions are centres.
CCRect relativeRect(float x, float y, float w, float h, CCNode* parent);
CCRect relativeRectFromRect(const CCRect& rect, CCNode* parent);
// A widget node covering the rectangle: its content size the rectangle's size, anchored at its
// centre on the rectangle's point.
void coverRelativeRect(CCNode* node, const CCRect& relativeRect, CCNode* parent);
void placeInRelativeRect(float x, float y, float w, float h, CCNode* node, CCNode* parent);
float accumulatedScaleX(CCNode* node);
float accumulatedScaleY(CCNode* node);
// Fraction of the parent's width (height) an image or sprite frame takes at the given fraction of
// the parent's height (width), keeping its aspect ratio. Images must already be loaded; 0 when
// the image or frame is unknown or a size is 0.
float imageWidthRatio(const char* imageFile, float heightFraction, CCNode* parent);
float imageHeightRatio(const char* imageFile, float widthFraction, CCNode* parent);
// Fraction of the parent's width a one-line label of the text takes (plus 2 points) with its box
// the given fraction of the parent's height high; textHeightRatio: fraction of the parent's height
// the text takes (plus 2 points) wrapped in a box the given fraction of the parent's width wide.
// Font fractions as for MILabelTTF. 0 for a parent of no width (height).
float textWidthRatio(const char* text, float fontFraction, float heightFraction, CCNode* parent);
float textHeightRatio(const char* text, float fontFraction, float widthFraction, CCNode* parent);
float frameWidthRatio(const char* frameName, float heightFraction, CCNode* parent);
float frameHeightRatio(const char* frameName, float widthFraction, CCNode* parent);
// The node takes the loaded texture's (the frame's untrimmed) size; null and no change when unknown.
CCTexture2D* setContentSizeFromImage(CCNode* node, const char* imageFile);
CCSpriteFrame* setContentSizeFromFrame(CCNode* node, const char* frameName);

// A menu of the items (null-terminated) at the given touch priority, at the parent's origin and
// added to it.
MIMenu* addMenuWithItems(CCNode* parent, int touchPriority, CCMenuItem* item, ...) __attribute__((sentinel));
// A texture the size of the rectangle, centred on its point and added to the parent, holding the
// image only where the mask image is opaque. Both images must already be loaded. Null, with a log
// line, when the rectangle has no area.
CCRenderTexture* createMaskedSprite(const char* maskImage, const char* image, const CCRect& relativeRect,
                                    CCNode* parent);
// Moves every child of the node by (dx, dy); a child that is a menu stays and its items move
// instead (and so on down).
void offsetNodeChildren(CCNode* node, float dx, float dy);
