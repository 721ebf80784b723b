/*
 * Checks the framework's free helper functions: number, text, email and time handling, file
 * reading, animations built from cached frames, and layout relative to a parent node. Most tests
 * are tables of input and expected result. Many results are autoreleased, and the animation and
 * layout helpers look frames up by name in the shared sprite frame cache. The fixture therefore
 * pops the pool and purges that cache after each test, so that frames from one test are not found
 * by the next.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine.h"
#include "framework/MIUtils.h"
#include "support/TemporaryFolder.h"
#include "game/framework/FrameworkTestSupport.h"

namespace {

// Turns a null result into "(null)", so a table row can expect null like any other text and no
// null pointer is read.
std::string text(CCString* string)
{
    return string != nullptr ? string->getCString() : "(null)";
}

class MIUtilsTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // The pool goes first, so animations made by the test let go of their frames before the
        // cache is purged. Two tests cache a "walk_0.png", so a leftover frame could hide a
        // failure.
        CCPoolManager::sharedPoolManager()->pop();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    }
};

TEST_F(MIUtilsTest, FormatNumberStyles)
{
    struct Case
    {
        int64_t value;
        int style;
        // The sizes from which K and M are used. With 0 for both, style 3 writes the number in
        // full: 1500 stays "1500".
        int64_t kilo;
        int64_t mega;
        const char* expected;
    };
    // Digits are cut, never rounded: 999999 in style 3 is "999.9K", not "1000.0K". Style 4 writes
    // a sign and whole units. Styles 0 and 1 take milliseconds: 3723000 is 3723 seconds, or 1 h 2
    // min 3 s, and style 1 leaves out the hours. Styles 5 to 8 take tenths of a percent, so 125 is
    // 12.5%, cut to "12%" in style 5. Styles 2, 9 and -1 give null.
    const Case cases[] = {
        {1234567, 3, 1000, 1000000, "1.2M"},
        {999999, 3, 1000, 1000000, "999.9K"},
        {999, 3, 1000, 1000000, "999"},
        {-1500, 3, 1000, 1000000, "-1.5K"},
        {1500, 3, 0, 0, "1500"},
        {-1500, 4, 1000, 1000000, "-1K"},
        {1500, 4, 1000, 1000000, "+1K"},
        {2500000, 4, 1000, 1000000, "+2M"},
        {0, 4, 1000, 1000000, "+0"},
        {3723000, 0, 0, 0, "01:02:03"},
        {3723000, 1, 0, 0, "02:03"},
        {125, 5, 0, 0, "12%"},
        {125, 6, 0, 0, "+12%"},
        {-125, 6, 0, 0, "-12%"},
        {125, 7, 0, 0, "12.5%"},
        {-5, 8, 0, 0, "-0.5%"},
        {5, 8, 0, 0, "+0.5%"},
        {5, 2, 0, 0, "(null)"},
        {5, 9, 0, 0, "(null)"},
        {5, -1, 0, 0, "(null)"},
        // The most negative value has no positive counterpart.
        {INT64_MIN, 4, 1000, 1000000, "-9223372036854M"},
        {INT64_MIN, 3, 0, 0, "-9223372036854775808"},
        {INT64_MIN, 5, 0, 0, "-922337203685477580%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " style " + std::to_string(c.style));
        EXPECT_EQ(text(formatNumber(c.value, c.style, c.kilo, c.mega)), c.expected);
    }
    EXPECT_EQ(text(formatAmount(1234567)), "1.2M");
    // Every style takes the extremes.
    for (int style = -1; style <= 9; ++style) {
        // The results are not compared. The calls only have to get through, since negating
        // INT64_MIN or multiplying either extreme would overflow. The range takes in an unknown
        // style at both ends.
        formatNumber(INT64_MIN, style, 1000, 1000000);
        formatNumber(INT64_MAX, style, 1000, 1000000);
    }
}

TEST_F(MIUtilsTest, Utf8LengthCountsATruncatedSequenceAndStopsThere)
{
    struct Case
    {
        const char* text;
        int length;
    };
    // The lead byte sets how many bytes a character takes. "a\xe4\xb8" is one letter plus a
    // three-byte lead with only one byte after it: the cut character still counts, giving 2, and
    // the walk must not step over the terminator. The bytes ff and fe start no sequence and count
    // as one each.
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"\xe4\xb8\xad\xe6\x96\x87", 2},
        {"a\xe4\xb8", 2},
        {"\xf0\x9f\x98", 1},
        {"\xf0\x9f\x98\x80!", 2},
        {"\xfc\x80", 1},
        {"\xff\xfe", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(utf8Length(c.text), c.length);
    }
}

TEST_F(MIUtilsTest, InvalidInputCharacters)
{
    EXPECT_FALSE(hasInvalidInputChars("Brennmar 2"));
    EXPECT_FALSE(hasInvalidInputChars("\xe4\xb8\xad\xe6\x96\x87"));
    // Control characters, DEL and four-byte sequences such as emoji are refused, while three-byte
    // Chinese characters pass.
    EXPECT_TRUE(hasInvalidInputChars("a\tb"));
    EXPECT_TRUE(hasInvalidInputChars("a\x7f"));
    EXPECT_TRUE(hasInvalidInputChars("smile \xf0\x9f\x98\x80"));
    // A cut-off four-byte lead at the end is seen before the walk stops.
    EXPECT_TRUE(hasInvalidInputChars("ok \xf0\x9f"));
    EXPECT_TRUE(hasInvalidInputChars("ok \xf0"));
    // A cut three-byte sequence is not reported: only the four-byte lead is refused by its first
    // byte alone.
    EXPECT_FALSE(hasInvalidInputChars("ok \xe4\xb8"));
}

TEST_F(MIUtilsTest, EmailChecks)
{
    // The valid rows have one @, a letter in front and a dot inside the domain. The dot must
    // follow the @, so "player.name@host" fails, and text must follow the dot, so
    // "player@example." fails.
    const std::pair<const char*, bool> cases[] = {
        {"player@example.com", true}, {"a.b-c_d@mail.example.org", true}, {"player@example", false},
        {"player@example.", false},   {"@example.com", false},            {"_player@example.com", false},
        {"a@b@example.com", false},   {"pl ayer@example.com", false},     {"player.name@host", false},
        {"", false},
    };
    for (const auto& [email, valid] : cases) {
        SCOPED_TRACE(email);
        EXPECT_EQ(isValidEmail(email), valid);
    }
}

TEST_F(MIUtilsTest, SplitStringKeepsEmptyPieces)
{
    using Pieces = std::vector<std::string>;
    EXPECT_EQ(splitString("a,b", ","), (Pieces{"a", "b"}));
    EXPECT_EQ(splitString("a,", ","), (Pieces{"a", ""}));
    // An empty text gives one empty piece, not an empty list, so the result has a first element
    // here too.
    EXPECT_EQ(splitString("", ","), (Pieces{""}));
    // The separator is matched as a whole string. Eight ampersands are two separators of four with
    // one empty piece between them.
    EXPECT_EQ(splitString("a&&&&&&&&b", "&&&&"), (Pieces{"a", "", "b"}));
}

TEST_F(MIUtilsTest, CurrentTimeMillisReadsTheEngineClock)
{
    // The seconds do not fit in 32 bits, so the product with 1000 has to be made in 64 bits. The
    // 678999 microseconds are cut to 678 ms.
    CCManualClock clock(CCClockTime{5000000000LL, 678999});
    CCClock::setShared(&clock);
    EXPECT_EQ(currentTimeMillis(), 5000000000678LL);
    // The step is in microseconds: 678999 + 1500 = 680499, which is cut to 680 ms.
    clock.advance(1500);
    EXPECT_EQ(currentTimeMillis(), 5000000000680LL);
    // The shared pointer refers to a local object, so it is reset before that object goes out of
    // scope.
    CCClock::setShared(nullptr);
}

TEST_F(MIUtilsTest, ReadFileDataGoesThroughTheSearchPaths)
{
    GameFolders folders;
    folders.resources.write("data/a.txt", std::string("x\0y", 3));
    // A size no read here would give, so a call that left it untouched would show.
    unsigned long size = 99;
    unsigned char* data = readFileData("data/a.txt", "rb", &size);
    ASSERT_NE(data, nullptr);
    // The zero byte in the middle is part of the data, so the comparison goes by the returned size
    // and not by a terminator.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), std::string("x\0y", 3));
    // The caller owns the buffer and frees it with delete[].
    delete[] data;

    EXPECT_EQ(readFileData("data/missing.txt", "rb", &size), nullptr);
    EXPECT_EQ(size, 0u);
    // The engine's notice about missing files must still be switched on after a failed read.
    EXPECT_TRUE(CCFileUtils::sharedFileUtils()->isPopupNotify());
}

// Frames "walk_0.png" .. named in the cache, on a texture that is never drawn.
void cacheFrames(const std::vector<std::string>& names)
{
    // Builds by hand the dictionary a sprite sheet file would give. Without a metadata entry the
    // engine reads the oldest layout, in which position, size and offset are separate keys.
    auto* frames = new CCDictionary();
    for (const std::string& name : names) {
        auto* entry = new CCDictionary();
        for (const char* key : {"x", "y", "offsetX", "offsetY"}) entry->setObject(CCString::create("0"), key);
        for (const char* key : {"width", "height", "originalWidth", "originalHeight"})
            entry->setObject(CCString::create("4"), key);
        frames->setObject(entry, name);
        // The dictionary holds its own reference, so the one from new is given up. The same goes
        // for the releases below.
        entry->release();
    }
    auto* sheet = new CCDictionary();
    sheet->setObject(frames, "frames");
    frames->release();
    auto* texture = new CCTexture2D();
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithDictionary(sheet, texture);
    texture->release();
    sheet->release();
}

unsigned int frameCount(CCAnimate* animate)
{
    return animate->getAnimation()->getFrames()->count();
}

TEST_F(MIUtilsTest, FrameAnimationsLeaveOutMissingFrames)
{
    cacheFrames({"walk_0.png", "walk_1.png", "walk_3.png"});
    // Four frames are asked for, numbers 0 to 3, and number 2 is not cached. The rest close up, so
    // index 2 of the animation holds "walk_3.png".
    CCAnimate* forward = createFrameAnimate("walk_%d.png", 4, 0.1f);
    ASSERT_NE(forward, nullptr);
    ASSERT_EQ(frameCount(forward), 3u);
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    auto frameAt = [](CCAnimate* animate, unsigned int i) {
        return static_cast<CCAnimationFrame*>(animate->getAnimation()->getFrames()->objectAtIndex(i))
            ->getSpriteFrame();
    };
    EXPECT_EQ(frameAt(forward, 0), cache->spriteFrameByName("walk_0.png"));
    EXPECT_EQ(frameAt(forward, 2), cache->spriteFrameByName("walk_3.png"));

    CCAnimate* reverse = createFrameAnimateReverse("walk_%d.png", 4, 0.1f);
    ASSERT_NE(reverse, nullptr);
    ASSERT_EQ(frameCount(reverse), 3u);
    EXPECT_EQ(frameAt(reverse, 0), cache->spriteFrameByName("walk_3.png"));

    // Frames were asked for and none was found: that gives null, unlike a count of 0 below, which
    // gives an empty animation.
    EXPECT_EQ(createFrameAnimate("run_%d.png", 3, 0.1f), nullptr);
    // No frames asked for: an animation of none, over no time.
    for (CCAnimate* none : {createFrameAnimate("walk_%d.png", 0, 0.1f), createFrameAnimateReverse("walk_%d.png", 0, 0.1f)}) {
        ASSERT_NE(none, nullptr);
        EXPECT_EQ(frameCount(none), 0u);
        // The engine replaces a duration of 0 with a tiny positive one to avoid dividing by it, so
        // the comparison needs a tolerance.
        EXPECT_NEAR(none->getDuration(), 0, 1e-6);
    }
}

TEST_F(MIUtilsTest, FrameNameFormatsFromDataAreChecked)
{
    cacheFrames({"walk_0.png", "100%_0.png"});
    // The conversion is in order here, but with index 0 filled in the name has 251 + 1 + 4 = 256
    // characters, which with its terminator no longer fits in 256 bytes.
    const std::string longFormat = std::string(251, 'a') + "%d.png";
    for (const char* format : {"walk_%s.png", "walk_%d_%d.png", "walk.png", "walk_%n%d.png", "walk_%x.png",
                               "walk_%", longFormat.c_str()}) {
        SCOPED_TRACE(format);
        // With index 0, "walk_%x.png" would name the cached "walk_0.png", so its null comes from
        // the format check and not from a missing frame. Only %d is taken here, although
        // safeFormat() accepts %x for an int.
        EXPECT_EQ(createFrameAnimate(format, 1, 0.1f), nullptr);
    }
    // The doubled percent sign becomes one, so the name looked up is "100%_0.png".
    CCAnimate* percent = createFrameAnimate("100%%_%d.png", 1, 0.1f);
    ASSERT_NE(percent, nullptr);
    EXPECT_EQ(frameCount(percent), 1u);
}

TEST_F(MIUtilsTest, RelativeLayout)
{
    CCNode* parent = new CCNode();
    parent->autorelease();
    parent->setContentSize(CCSize(200, 100));
    parent->setScale(2.0f);
    auto* child = new CCNode();
    child->autorelease();
    child->setContentSize(CCSize(10, 20));
    parent->addChild(child);

    // The fractions are taken of the parent's unscaled size: x is 0.5 x 200, y is 0.25 x 100, and
    // both sides come to 20. The parent's scale of 2 plays no part.
    const CCRect rect = relativeRect(0.5f, 0.25f, 0.1f, 0.2f, parent);
    EXPECT_FLOAT_EQ(rect.origin.x, 100);
    EXPECT_FLOAT_EQ(rect.origin.y, 25);
    EXPECT_FLOAT_EQ(rect.size.width, 20);
    EXPECT_FLOAT_EQ(rect.size.height, 20);
    EXPECT_TRUE(relativeRectFromRect(CCRect(0.5f, 0.25f, 0.1f, 0.2f), parent).equalsToRect(rect));

    placeInRelativeRect(0.5f, 0.25f, 0.1f, 0.2f, child, parent);
    EXPECT_FLOAT_EQ(child->getPositionX(), 100);
    EXPECT_FLOAT_EQ(child->getPositionY(), 25);
    // The child is fitted by scaling, its content size stays: 20 / 10 gives 2 across and 20 / 20
    // gives 1 up. The accumulated scales below multiply these by the parent's 2.
    EXPECT_FLOAT_EQ(child->getScaleX(), 2);
    EXPECT_FLOAT_EQ(child->getScaleY(), 1);
    EXPECT_FLOAT_EQ(accumulatedScaleX(child), 4);
    EXPECT_FLOAT_EQ(accumulatedScaleY(child), 2);

    // A 4 x 4 frame at half the parent's (scaled) height: 100 points wide of 200 x 2.
    cacheFrames({"icon.png"});
    EXPECT_FLOAT_EQ(frameWidthRatio("icon.png", 0.5f, parent), 4 * (0.5f * 200) / 4 / 2 / 200);
    // Here the fraction is of the width: 0.5 of 200 x 2 is 200 points. The square frame is then
    // 200 high, and over a scaled height of 100 x 2 the ratio is 1.
    EXPECT_FLOAT_EQ(frameHeightRatio("icon.png", 0.5f, parent), 4 * (0.5f * 400) / 4 / 2 / 100);
    EXPECT_FLOAT_EQ(frameWidthRatio("absent.png", 0.5f, parent), 0);
    EXPECT_NE(setContentSizeFromFrame(child, "icon.png"), nullptr);
    EXPECT_TRUE(child->getContentSize().equals(CCSize(4, 4)));
    // A picture that is not found gives null and leaves the size set by the line before.
    EXPECT_EQ(setContentSizeFromImage(child, "absent.png"), nullptr);
    EXPECT_TRUE(child->getContentSize().equals(CCSize(4, 4)));

    // A node laid out by the ratio of a picture that did not load has no width, or is scaled to
    // none: what is placed in it by another picture's ratio takes no room (no division by zero).
    struct Case
    {
        const char* name;
        CCSize size;
        float scaleX;
        float scaleY;
    } cases[] = {
        {"no width", CCSize(0, 100), 1, 1},
        {"no height", CCSize(200, 0), 1, 1},
        {"scaled to no width", CCSize(200, 100), 0, 1},
        {"scaled to no height", CCSize(200, 100), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCNode* flat = new CCNode();
        flat->autorelease();
        flat->setContentSize(c.size);
        flat->setScaleX(c.scaleX);
        flat->setScaleY(c.scaleY);
        const float width = frameWidthRatio("icon.png", 0.5f, flat);
        const float height = frameHeightRatio("icon.png", 0.5f, flat);
        EXPECT_TRUE(std::isfinite(width));
        EXPECT_TRUE(std::isfinite(height));
        // Only the ratio along the flat side has to be 0, because that side is the divisor. The
        // other ratio merely has to be finite.
        if (c.size.width == 0 || c.scaleX == 0) {
            EXPECT_EQ(width, 0);
        }
        if (c.size.height == 0 || c.scaleY == 0) {
            EXPECT_EQ(height, 0);
        }
    }
}

// The pool owns the node until TearDown pops it, so a test can end early without releasing it.
CCNode* autoreleasedNode()
{
    auto* node = new CCNode();
    node->autorelease();
    return node;
}

TEST_F(MIUtilsTest, OffsetNodeChildrenMovesTheItemsOfMenusInsteadOfTheMenus)
{
    CCNode* node = autoreleasedNode();
    CCNode* plain = autoreleasedNode();
    plain->setPosition(10, 20);
    CCNode* grandchild = autoreleasedNode();
    grandchild->setPosition(1, 2);
    plain->addChild(grandchild);
    node->addChild(plain);
    CCMenuItem* item = CCMenuItem::create();
    item->setPosition(30, 40);
    CCMenu* inner = CCMenu::create(CCMenuItem::create(), nullptr);
    // A new menu places itself at the middle of the window, so both menus are moved to the origin
    // to have a known start.
    inner->setPosition(0, 0);
    CCMenu* menu = CCMenu::create(item, nullptr);
    menu->addChild(inner);
    menu->setPosition(0, 0);
    node->addChild(menu);
    CCNode* innerItem = static_cast<CCNode*>(inner->getChildren()->objectAtIndex(0));
    innerItem->setPosition(5, 5);

    // The plain child moves from (10, 20) to (13, 16) and carries its own child along, whose
    // relative position must not change. Menus stay put and their items are shifted instead, also
    // in a menu inside a menu: the inner item goes from (5, 5) to (8, 1).
    offsetNodeChildren(node, 3, -4);

    EXPECT_TRUE(plain->getPosition().equals(CCPoint(13, 16))) << "plain";
    EXPECT_TRUE(grandchild->getPosition().equals(CCPoint(1, 2))) << "grandchild";
    EXPECT_TRUE(menu->getPosition().equals(CCPoint(0, 0))) << "menu";
    EXPECT_TRUE(item->getPosition().equals(CCPoint(33, 36))) << "item";
    EXPECT_TRUE(inner->getPosition().equals(CCPoint(0, 0))) << "inner";
    EXPECT_TRUE(innerItem->getPosition().equals(CCPoint(8, 1))) << "innerItem";
}

}  // namespace
