/*
 * Helpers for game screens: checks on typed text, number formatting, whole-file reads, frame
 * animations and pop actions, layout in fractions of a parent's content size, and masked textures.
 * The text checks share walkUtf8, both frame animations go through frameAnimate, and the image and
 * frame ratio functions look up a cached size and pass it to widthRatio or heightRatio. Those
 * lookups load nothing, so the art has to be in the engine's caches beforehand. A parent needs its
 * final size, scale and place in the node tree before a ratio is taken, because the scales of its
 * ancestors count.
 */
#include "framework/MIUtils.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/CCArray.h"
#include "core/CCFileUtils.h"
#include "core/CCLog.h"
#include "core/CCString.h"
#include "core/textures/CCTexture2D.h"
#include "core/textures/CCTextureCache.h"
#include "framework/MD5.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MISprite.h"
#include "platform/linux/CCClock.h"
#include "scene/CCAnimation.h"
#include "scene/CCNode.h"
#include "scene/CCRenderTexture.h"
#include "scene/CCSpriteFrame.h"
#include "scene/CCSpriteFrameCache.h"
#include "scene/actions/CCAnimate.h"
#include "scene/actions/CCScaleTo.h"
#include "scene/actions/CCSequence.h"
#include "scene/menus/CCMenu.h"
#include "scene/menus/CCMenuItem.h"

float g_globalFontScale = 1.0f;

namespace {

// Bytes of the sequence a lead byte starts.
int sequenceLength(unsigned char lead)
{
    // A stray continuation byte (0x80 to 0xBF) counts as a sequence of one, as do 0xFE and 0xFF at
    // the end, so walkUtf8 moves on by at least one byte whatever the text holds.
    if (lead < 0xC0) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF8) return 4;
    if (lead < 0xFC) return 5;
    if (lead < 0xFE) return 6;
    return 1;
}

// Calls visit(lead) for each sequence, a cut-off last one too, until visit asks to stop; the
// walk never steps past the text's end.
template <typename Visit>
void walkUtf8(const char* text, Visit visit)
{
    const size_t size = std::strlen(text);
    size_t i = 0;
    while (i < size) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (!visit(lead)) return;
        const size_t length = static_cast<size_t>(sequenceLength(lead));
        // The lead byte of a cut-off sequence has been visited by now, so "a" followed by a lone
        // 0xE4 makes utf8Length return 2. Comparing with what is left keeps i from passing size.
        if (length > size - i) return;
        i += length;
    }
}

uint64_t magnitude(int64_t value)
{
    // Negated as unsigned because the lowest int64_t has no positive counterpart; it comes out as
    // 2 to the power 63 here instead of overflowing.
    return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

bool atLeast(uint64_t magnitude, int64_t threshold)
{
    // A threshold of 0 turns its short form off, while a negative one is reached by every value.
    if (threshold == 0) return false;
    return threshold < 0 || magnitude >= static_cast<uint64_t>(threshold);
}

bool isAlphanumeric(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Exactly one "%d" and no other conversion ("%%" is a plain percent sign).
bool isFrameNameFormat(const char* format)
{
    int conversions = 0;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') continue;
        // Only the character right after the percent sign counts, so "%02d" is refused along with
        // "%s". This keeps the snprintf in frameAnimate to the single int it is given.
        if (p[1] == '%') {
            ++p;
        } else if (p[1] == 'd') {
            ++conversions;
            ++p;
        } else {
            return false;
        }
    }
    return conversions == 1;
}

CCAnimate* frameAnimate(const char* nameFormat, int count, float delay, bool reverse)
{
    if (!isFrameNameFormat(nameFormat)) {
        CCLog("bad frame name format: %s", nameFormat);
        return nullptr;
    }
    // A negative count cast to unsigned would ask for a huge array, so anything below 1 asks for
    // one slot.
    CCArray* frames = CCArray::createWithCapacity(count > 0 ? static_cast<unsigned int>(count) : 1u);
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (int n = 0; n < count; ++n) {
        // With a count of 3 the reverse order asks for frames 2, 1, 0.
        const int i = reverse ? count - 1 - n : n;
        char name[256];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        const int length = std::snprintf(name, sizeof name, nameFormat, i);
#pragma GCC diagnostic pop
        // snprintf returns the length it wanted to write, so 256 or more means the name was cut. A
        // cut name could match some other frame, so the whole animation is given up here, whereas
        // a frame that is merely missing is skipped.
        if (length < 0 || static_cast<size_t>(length) >= sizeof name) {
            CCLog("frame name too long: %s", nameFormat);
            return nullptr;
        }
        CCSpriteFrame* frame = cache->spriteFrameByName(name);
        // A missing frame leaves no pause, it shortens the animation: 10 frames at 0.1 s with 2
        // missing run for 0.8 s.
        if (frame == nullptr) {
            CCLog("missing sprite frame: %s", name);
            continue;
        }
        frames->addObject(frame);
    }
    // Frames asked for and none found: no animation (the art is missing); none asked: an empty one.
    if (frames->count() == 0 && count > 0) return nullptr;
    return CCAnimate::create(CCAnimation::createWithSpriteFrames(frames, delay));
}

float boundingHeight(CCNode* node)
{
    return node->boundingBox().size.height;
}

float boundingWidth(CCNode* node)
{
    return node->boundingBox().size.width;
}

// size.width x (fraction x parent's bounding height) / size.height / scale / parent width.
float widthRatio(const CCSize& size, float heightFraction, CCNode* parent)
{
    const float scale = accumulatedScaleX(parent);
    const float width = parent->getContentSize().width;
    // Each of these is a divisor below. A 200 x 100 image at height fraction 0.5, in a parent 400
    // wide with a bounding height of 300 and scale 1, gives 200 * 150 / 100 / 1 / 400 = 0.75.
    if (size.height == 0 || scale == 0 || width == 0) return 0;
    return size.width * (heightFraction * boundingHeight(parent)) / size.height / scale / width;
}

// The mirror of widthRatio: it starts from the parent's bounding width and divides by the Y scale
// and the content height.
float heightRatio(const CCSize& size, float widthFraction, CCNode* parent)
{
    const float scale = accumulatedScaleY(parent);
    const float height = parent->getContentSize().height;
    if (size.width == 0 || scale == 0 || height == 0) return 0;
    return size.height * (widthFraction * boundingWidth(parent)) / size.width / scale / height;
}

CCTexture2D* loadedTexture(const char* imageFile)
{
    return CCTextureCache::sharedTextureCache()->textureForKey(imageFile);
}

CCSpriteFrame* cachedFrame(const char* frameName)
{
    return CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName);
}

}  // namespace

bool hasInvalidInputChars(const char* text)
{
    for (const char* p = text; *p != '\0'; ++p) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters without the cast. Every byte of a multi-byte sequence is at least 0x80, so
        // this plain byte scan cannot trip inside one.
        const auto byte = static_cast<unsigned char>(*p);
        if (byte < 32 || byte == 127) return true;
    }
    bool invalid = false;
    walkUtf8(text, [&](unsigned char lead) {
        // Set afresh for each sequence; the walk stops at the first hit, so the value left at the
        // end is the answer.
        invalid = lead >= 0xF0 && lead <= 0xFD;
        return !invalid;
    });
    return invalid;
}

int utf8Length(const char* text)
{
    int count = 0;
    walkUtf8(text, [&](unsigned char) {
        ++count;
        return true;
    });
    return count;
}

bool isValidEmail(const char* text)
{
    // This also turns away an empty text, whose first character is the terminating zero.
    if (!isAlphanumeric(text[0])) return false;
    const std::string email = text;
    for (const char c : email) {
        if (!isAlphanumeric(c) && c != '-' && c != '_' && c != '.' && c != '@') return false;
    }
    const size_t at = email.find('@');
    if (at == std::string::npos || at == 0 || email.find('@', at + 1) != std::string::npos) return false;
    const size_t dot = email.rfind('.');
    return dot != std::string::npos && dot > at && dot != email.size() - 1;
}

std::vector<std::string> splitString(const std::string& text, const std::string& delimiter)
{
    // The added delimiter closes the last piece, so the loop needs no extra step after it: "a,b"
    // is searched as "a,b,", and an empty text gives one empty piece. An empty delimiter would be
    // found at start again and again, and the loop would not end.
    const std::string whole = text + delimiter;
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at = whole.find(delimiter); at != std::string::npos; at = whole.find(delimiter, start)) {
        pieces.push_back(whole.substr(start, at - start));
        start = at + delimiter.size();
    }
    return pieces;
}

CCString* formatNumber(int64_t value, int style, int64_t kilo, int64_t mega)
{
    const long long v = value;
    const uint64_t size = magnitude(value);
    const bool plus = value >= 0;
    // Style 0 lets the hours grow past 24, so 90061000 ms is "25:01:01". Style 1 takes the minutes
    // modulo 60 and leaves whole hours out, so 3661000 ms is "01:01".
    switch (style) {
        case 0:
            return CCString::createWithFormat("%02lld:%02lld:%02lld", v / 3600000, v / 60000 % 60, v / 1000 % 60);
        case 1:
            return CCString::createWithFormat("%02lld:%02lld", v / 60000 % 60, v / 1000 % 60);
        case 3:
            // The integer division drops everything below a tenth before the float is made, so
            // amounts are cut and not rounded up: with kilo 1000 and mega 1000000, 999999 becomes
            // 9999, then 999.9, and shows "999.9K" instead of "1000.0K". Mega is tested before
            // kilo because a value that reaches it usually reaches both.
            if (atLeast(size, mega))
                return CCString::createWithFormat("%.1fM", static_cast<double>(static_cast<float>(v / 100000) / 10));
            if (atLeast(size, kilo))
                return CCString::createWithFormat("%.1fK", static_cast<double>(static_cast<float>(v / 100) / 10));
            return CCString::createWithFormat("%lld", v);
        case 4:
            // Only the plus sign has to be added, as "%lld" prints a minus itself. With kilo 1000,
            // 2500 gives "+2K" and -2500 gives "-2K"; zero counts as plus.
            if (atLeast(size, mega)) return CCString::createWithFormat(plus ? "+%lldM" : "%lldM", v / 1000000);
            if (atLeast(size, kilo)) return CCString::createWithFormat(plus ? "+%lldK" : "%lldK", v / 1000);
            return CCString::createWithFormat(plus ? "+%lld" : "%lld", v);
        case 5:
            // Division drops the last digit, so 125 per mille is "12%" here and "12.5%" in style
            // 7.
            return CCString::createWithFormat("%lld%%", v / 10);
        case 6:
            return CCString::createWithFormat(plus ? "+%lld%%" : "%lld%%", v / 10);
        case 7:
            return CCString::createWithFormat("%.1f%%", static_cast<double>(static_cast<float>(v) / 10));
        case 8:
            return CCString::createWithFormat(plus ? "+%.1f%%" : "%.1f%%",
                                              static_cast<double>(static_cast<float>(v) / 10));
        default:
            return nullptr;
    }
}

CCString* formatAmount(int64_t value)
{
    return formatNumber(value, 3, 1000, 1000000);
}

std::string formatNumberText(int64_t value, int style, int64_t kilo, int64_t mega)
{
    // The text is copied into a std::string, so the result outlives the autoreleased CCString.
    if (CCString* text = formatNumber(value, style, kilo, mega)) return text->getCString();
    return std::to_string(value);
}

int64_t currentTimeMillis()
{
    const CCClockTime now = CCClock::shared()->now();
    return now.seconds * 1000 + now.microseconds / 1000;
}

unsigned char* readFileData(const char* path, const char* mode, unsigned long* size)
{
    if (size != nullptr) *size = 0;
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const std::string fullPath = files->fullPathForFilename(path);
    // The popup flag belongs to the shared file utils, so it is off only around this one read. It
    // is set to true afterwards whatever it was before.
    files->setPopupNotify(false);
    unsigned long length = 0;
    unsigned char* data = files->getFileData(fullPath.c_str(), mode, &length);
    files->setPopupNotify(true);
    if (size != nullptr) *size = data != nullptr ? length : 0;
    return data;
}

MD5* md5OfFile(const char* path)
{
    unsigned long size = 0;
    unsigned char* data = readFileData(path, "rb", &size);
    if (data == nullptr) return nullptr;
    auto* digest = new MD5();
    digest->update(data, size);
    delete[] data;
    return digest;
}

CCAnimate* createFrameAnimate(const char* nameFormat, int count, float delayPerFrame)
{
    return frameAnimate(nameFormat, count, delayPerFrame, false);
}

CCAnimate* createFrameAnimateReverse(const char* nameFormat, int count, float delayPerFrame)
{
    return frameAnimate(nameFormat, count, delayPerFrame, true);
}

namespace {

// Both pop actions share these, in opposite order: opening takes 0.22 s to 1.1 and 0.08 s to 1,
// closing takes 0.08 s to 1.1 and 0.22 s to kPopStartScale.
constexpr float kPopGrowSeconds = 0.22f;
constexpr float kPopSettleSeconds = 0.08f;
constexpr float kPopOvershootScale = 1.1f;

}  // namespace

// CCScaleTo starts from the scale the node has when the action runs, so the caller sets
// kPopStartScale first. A node left at 1 would only swell to 1.1 and shrink back.
CCFiniteTimeAction* createPopInAction()
{
    return CCSequence::create(CCScaleTo::create(kPopGrowSeconds, kPopOvershootScale),
                              CCScaleTo::create(kPopSettleSeconds, 1.0f), nullptr);
}

CCFiniteTimeAction* createPopOutAction()
{
    return CCSequence::create(CCScaleTo::create(kPopSettleSeconds, kPopOvershootScale),
                              CCScaleTo::create(kPopGrowSeconds, kPopStartScale), nullptr);
}

CCRect relativeRect(float x, float y, float w, float h, CCNode* parent)
{
    const CCSize& size = parent->getContentSize();
    // The origin carries the centre point, not a corner: (0.5, 0.5, 0.5, 0.25) in a 400 x 200
    // parent gives the point (200, 100) and the size 200 x 50.
    return CCRect(x * size.width, y * size.height, w * size.width, h * size.height);
}

CCRect relativeRectFromRect(const CCRect& rect, CCNode* parent)
{
    return relativeRect(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height, parent);
}

// The parent only supplies the measurements; the node is not added to it here.
void coverRelativeRect(CCNode* node, const CCRect& relativeRect, CCNode* parent)
{
    const CCRect rect = relativeRectFromRect(relativeRect, parent);
    node->setContentSize(rect.size);
    node->setAnchorPoint(CCPoint(0.5f, 0.5f));
    node->setPosition(rect.origin);
}

// Stretches the node by its scale and leaves its content size and anchor alone, unlike
// coverRelativeRect. A node 100 wide with w 0.5 in a parent 400 wide gets an X scale of 2.
void placeInRelativeRect(float x, float y, float w, float h, CCNode* node, CCNode* parent)
{
    const CCSize& size = parent->getContentSize();
    const CCSize& own = node->getContentSize();
    node->setPositionX(x * size.width);
    node->setPositionY(y * size.height);
    // An axis with no size keeps its scale, since dividing by 0 would give infinity or NaN.
    if (own.width != 0) node->setScaleX(w * size.width / own.width);
    if (own.height != 0) node->setScaleY(h * size.height / own.height);
}

// Multiplies the node's own scale with that of every ancestor up to the root. For a branch not yet
// attached to the scene, only the part that exists counts, and a single scale of 0 makes the
// result 0, which widthRatio catches.
float accumulatedScaleX(CCNode* node)
{
    float scale = 1.0f;
    for (CCNode* n = node; n != nullptr; n = n->getParent()) scale *= n->getScaleX();
    return scale;
}

float accumulatedScaleY(CCNode* node)
{
    float scale = 1.0f;
    for (CCNode* n = node; n != nullptr; n = n->getParent()) scale *= n->getScaleY();
    return scale;
}

float imageWidthRatio(const char* imageFile, float heightFraction, CCNode* parent)
{
    CCTexture2D* texture = loadedTexture(imageFile);
    return texture != nullptr ? widthRatio(texture->getContentSize(), heightFraction, parent) : 0;
}

float imageHeightRatio(const char* imageFile, float widthFraction, CCNode* parent)
{
    CCTexture2D* texture = loadedTexture(imageFile);
    return texture != nullptr ? heightRatio(texture->getContentSize(), widthFraction, parent) : 0;
}

float textWidthRatio(const char* text, float fontFraction, float heightFraction, CCNode* parent)
{
    const float width = parent->getContentSize().width;
    if (width == 0) return 0;
    MILabelTTF* label = MILabelTTF::create(text, fontFraction, CCRect(0, 0, 0, heightFraction), parent, 0, 1, 1);
    // The box has no width of its own, so the label's content width is that of the text. A text 98
    // points wide in a parent 400 wide gives (98 + 2) / 400 = 0.25.
    return (label->getContentSize().width + 2) / width;
}

float textHeightRatio(const char* text, float fontFraction, float widthFraction, CCNode* parent)
{
    const float height = parent->getContentSize().height;
    if (height == 0) return 0;
    MILabelTTF* label = MILabelTTF::create(text, fontFraction, CCRect(0, 0, widthFraction, 0), parent, 0, 1, 1);
    return (label->getContentSize().height + 2) / height;
}

float frameWidthRatio(const char* frameName, float heightFraction, CCNode* parent)
{
    CCSpriteFrame* frame = cachedFrame(frameName);
    // The original size includes the transparent border an atlas may trim off, so packing the art
    // differently does not change the layout.
    return frame != nullptr ? widthRatio(frame->getOriginalSize(), heightFraction, parent) : 0;
}

float frameHeightRatio(const char* frameName, float widthFraction, CCNode* parent)
{
    CCSpriteFrame* frame = cachedFrame(frameName);
    return frame != nullptr ? heightRatio(frame->getOriginalSize(), widthFraction, parent) : 0;
}

CCTexture2D* setContentSizeFromImage(CCNode* node, const char* imageFile)
{
    CCTexture2D* texture = loadedTexture(imageFile);
    if (texture != nullptr) node->setContentSize(texture->getContentSize());
    return texture;
}

CCSpriteFrame* setContentSizeFromFrame(CCNode* node, const char* frameName)
{
    CCSpriteFrame* frame = cachedFrame(frameName);
    if (frame != nullptr) node->setContentSize(frame->getOriginalSize());
    return frame;
}

MIMenu* addMenuWithItems(CCNode* parent, int touchPriority, CCMenuItem* item, ...)
{
    CCArray* items = CCArray::create();
    va_list args;
    va_start(args, item);
    // The first null ends the list, so a null item in the middle drops those after it. The
    // terminator must be a null pointer, because va_arg reads it as a CCMenuItem*.
    for (CCMenuItem* next = item; next != nullptr; next = va_arg(args, CCMenuItem*)) items->addObject(next);
    va_end(args);
    MIMenu* menu = MIMenu::createWithArray(touchPriority, items);
    // With the menu at zero, the items' positions count from the parent's origin.
    menu->setPosition(CCPointZero);
    parent->addChild(menu);
    return menu;
}

CCRenderTexture* createMaskedSprite(const char* maskImage, const char* image, const CCRect& relativeRect,
                                    CCNode* parent)
{
    const CCRect rect = relativeRectFromRect(relativeRect, parent);
    // Adding 0.5 before the cast rounds to the nearest whole size: 99.6 becomes 100, and a side
    // under 0.5 becomes 0.
    CCRenderTexture* target = CCRenderTexture::create(static_cast<int>(rect.size.width + 0.5f),
                                                      static_cast<int>(rect.size.height + 0.5f));
    if (target == nullptr) {
        CCLog("no masked sprite of %s in %.0f x %.0f", image != nullptr ? image : "(null)", rect.size.width,
              rect.size.height);
        return nullptr;
    }
    target->setPosition(rect.origin);
    parent->addChild(target);

    // Both sprites fill the texture, centred in it.
    auto* frame = new CCNode();
    frame->setContentSize(rect.size);
    const CCRect fill(0.5f, 0.5f, 1, 1);
    MISprite* mask = MISprite::create(maskImage, fill, frame, 0);
    // The mask replaces colour and alpha in the texture. Its colour does not survive, because the
    // picture's second factor, GL_ZERO, drops what was there and keeps only the picture times the
    // mask's alpha.
    mask->setBlendFunc(ccBlendFunc{GL_ONE, GL_ZERO});
    // Scaled by the alpha the mask left in the texture.
    MISprite* picture = MISprite::create(image, fill, frame, 0);
    picture->setBlendFunc(ccBlendFunc{GL_DST_ALPHA, GL_ZERO});
    // Gives back the reference made by new; the drawing below visits the two sprites directly and
    // not through frame.
    frame->release();

    // The order matters: the clear leaves alpha 0 everywhere, so a picture drawn before the mask
    // would be multiplied by 0 and vanish.
    target->beginWithClear(0, 0, 0, 0);
    mask->visit();
    picture->visit();
    target->end();
    return target;
}

void offsetNodeChildren(CCNode* node, float dx, float dy)
{
    // A node without children has no array.
    CCArray* children = node->getChildren();
    if (children == nullptr) return;
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
        // A menu stays where it is (at its parent's origin); its items move.
        if (dynamic_cast<CCMenu*>(child) != nullptr) {
            offsetNodeChildren(child, dx, dy);
        } else {
            // Only the direct child is moved, since its own children follow it.
            child->setPosition(child->getPositionX() + dx, child->getPositionY() + dy);
        }
    }
}
