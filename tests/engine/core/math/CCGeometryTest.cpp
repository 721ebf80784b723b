/*
 * Checks points, sizes and rectangles: comparison, arithmetic, containment and overlap, and the
 * parsing of brace-delimited text into these types. Most tests run a table of cases through one
 * loop and stream the input into the failure message, so a failing row can be found. Parsing is
 * tested in layers, first the splitter that cuts "{a,b}" into two strings, then the functions that
 * turn text into numbers. Malformed text never raises an error there; it yields zeros or a default
 * rectangle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/math/CCGeometry.h"

TEST(CCGeometryTest, EqualityUsesAnAbsoluteEpsilonPerComponent)
{
    struct Case
    {
        CCPoint a;
        CCPoint b;
        bool equal;
    };
    // The rows bracket the tolerance between 1e-8 and 2e-7. In the row near 1000 the floats are
    // about 6e-5 apart, so 1000.0001f is stored roughly 1.2e-4 away from 1000 and counts as
    // different.
    const Case cases[] = {
        {{0.0f, 0.0f}, {1e-8f, 0.0f}, true},
        {{0.0f, 0.0f}, {2e-7f, 0.0f}, false},
        {{0.0f, 0.0f}, {0.0f, -2e-7f}, false},
        // Not relative: neighbouring floats near 1000 are further apart than the tolerance.
        {{1000.0f, 0.0f}, {1000.0001f, 0.0f}, false},
        {{-3.5f, 7.25f}, {-3.5f, 7.25f}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.equals(c.b), c.equal) << c.a.x << "," << c.a.y << " vs " << c.b.x << "," << c.b.y;
        // The same pair is reused as a size, a rectangle origin and a rectangle size, so a
        // component skipped by one of those comparisons shows up as a wrong result.
        const CCSize sa(c.a.x, c.a.y), sb(c.b.x, c.b.y);
        EXPECT_EQ(sa.equals(sb), c.equal);
        EXPECT_EQ(CCRect(c.a.x, c.a.y, 1, 1).equalsToRect(CCRect(c.b.x, c.b.y, 1, 1)), c.equal);
        EXPECT_EQ(CCRect(1, 1, c.a.x, c.a.y).equalsToRect(CCRect(1, 1, c.b.x, c.b.y)), c.equal);
    }
}

TEST(CCGeometryTest, PointOperators)
{
    const CCPoint p(3.0f, -4.0f);
    const CCPoint q(1.0f, 2.0f);
    EXPECT_TRUE((p + q).equals(CCPoint(4.0f, -2.0f)));
    EXPECT_TRUE((p - q).equals(CCPoint(2.0f, -6.0f)));
    EXPECT_TRUE((p * 2.0f).equals(CCPoint(6.0f, -8.0f)));
    EXPECT_TRUE((p / 2.0f).equals(CCPoint(1.5f, -2.0f)));
}

TEST(CCGeometryTest, RotateAroundPivotTurnsCounterClockwise)
{
    const CCPoint pivot(1.0f, 1.0f);
    // The offset from the pivot is (1, 0); a quarter turn makes it (0, 1), and adding the pivot
    // back gives (1, 2).
    const CCPoint r = CCPoint(2.0f, 1.0f).rotateAroundPivot(pivot, 1.5707963f);
    EXPECT_NEAR(r.x, 1.0f, 1e-6f);
    EXPECT_NEAR(r.y, 2.0f, 1e-6f);

    // Here the offset (2, 0) becomes (-2, 0), which lands on (-1, 1).
    const CCPoint half = CCPoint(3.0f, 1.0f).rotateAroundPivot(pivot, 3.14159265f);
    EXPECT_NEAR(half.x, -1.0f, 1e-6f);
    EXPECT_NEAR(half.y, 1.0f, 1e-6f);
}

TEST(CCGeometryTest, SettersReplaceAllFields)
{
    CCSize size(1, 2);
    size.setSize(-3, 4);
    EXPECT_EQ(size.width, -3.0f);
    EXPECT_EQ(size.height, 4.0f);

    CCRect rect(1, 2, 3, 4);
    rect.setRect(5, 6, -7, 8);
    EXPECT_EQ(rect.getMinX(), 5.0f);
    EXPECT_EQ(rect.getMinY(), 6.0f);
    // The width of -7 is stored as given, so the maximum is 5 - 7 = -2 and lies below the minimum
    // of 5.
    EXPECT_EQ(rect.getMaxX(), -2.0f);
    EXPECT_EQ(rect.getMaxY(), 14.0f);
}

TEST(CCGeometryTest, ContainsPointIncludesEdgesAndCorners)
{
    const CCRect rect(0, 0, 10, 10);
    struct Case
    {
        CCPoint p;
        bool inside;
    };
    // Both bounds are inclusive on both axes; the outside points miss by as little as 0.001.
    const Case cases[] = {
        {{5, 5}, true},  {{0, 0}, true},        {{10, 10}, true},      {{10, 0}, true},
        {{0, 10}, true}, {{10.001f, 5}, false}, {{5, -0.001f}, false}, {{-1, -1}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(rect.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;

    // A zero-size rectangle holds exactly its origin.
    const CCRect dot(3, 4, 0, 0);
    // Minimum and maximum coincide on both axes, so the inclusive comparisons can hold only at (3,
    // 4).
    EXPECT_TRUE(dot.containsPoint(CCPoint(3, 4)));
    EXPECT_FALSE(dot.containsPoint(CCPoint(3, 4.001f)));

    // Negative sizes are not normalised, so nothing is inside.
    EXPECT_FALSE(CCRect(0, 0, -10, -10).containsPoint(CCPoint(-5, -5)));
}

TEST(CCGeometryTest, IntersectsRectCountsTouchingRectangles)
{
    const CCRect rect(0, 0, 10, 10);
    struct Case
    {
        CCRect other;
        bool hits;
    };
    const Case cases[] = {
        {{10, 10, 5, 5}, true},       // corner contact
        {{10, 2, 5, 5}, true},        // edge contact
        {{-5, -5, 5, 5}, true},       // corner contact on the other side
        {{2, 2, 3, 3}, true},         // inside
        {{-5, -5, 20, 20}, true},     // around
        {{10.001f, 0, 5, 5}, false},  // right of it
        {{0, 10.001f, 5, 5}, false},  // above
        {{-6, 0, 5, 5}, false},       // left of it
        {{0, -6, 5, 5}, false},       // below
    };
    // Overlap has to be symmetric, so each row is also asked the other way round. The row {-6, 0,
    // 5, 5} ends at x = -1 and misses the left edge by 1, while {-5, -5, 5, 5} ends exactly on the
    // corner (0, 0) and counts.
    for (const Case& c : cases) {
        EXPECT_EQ(rect.intersectsRect(c.other), c.hits) << c.other.origin.x << "," << c.other.origin.y;
        EXPECT_EQ(c.other.intersectsRect(rect), c.hits) << "reversed";
    }
}

TEST(CCGeometryTest, SplitWithFormReadsTwoNonEmptyPieces)
{
    struct Case
    {
        const char* text;
        bool ok;
        std::vector<std::string> pieces;
    };
    // The accepted rows show that text outside the braces is ignored, that reading stops at the
    // first closing brace, and that spaces inside the pieces are kept for the caller. The rejected
    // rows cover missing or reversed braces, a second opening brace inside the content, and a
    // count other than two non-empty pieces.
    const Case cases[] = {
        {"{3,4}", true, {"3", "4"}},
        {"  {  3 , 4 } tail", true, {"  3 ", " 4 "}},
        {"{3,4}{5,6}", true, {"3", "4"}},
        {nullptr, false, {}},
        {"", false, {}},
        {"3,4", false, {}},
        {"{3,4", false, {}},
        {"}3,4{", false, {}},
        {"{}", false, {}},
        {"{{3,4}", false, {}},
        {"{3}", false, {}},
        {"{3,4,5}", false, {}},
        {"{3,}", false, {}},
        {"{,4}", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> list;
        EXPECT_EQ(splitWithForm(c.text, list), c.ok) << (c.text ? c.text : "(null)");
        // Rejected rows expect an empty list, so a failed split leaves no partial pieces behind.
        EXPECT_EQ(list, c.pieces) << (c.text ? c.text : "(null)");
    }
}

TEST(CCGeometryTest, SplitWithFormAppendsAndClearsTheListOnlyAfterSplitting)
{
    std::vector<std::string> list{"kept"};
    // The entry already in the list does not count against the two required pieces. A caller that
    // reuses a list has to clear it first, or its pieces will not start at index 0.
    EXPECT_TRUE(splitWithForm("{1,2}", list));
    EXPECT_EQ(list, (std::vector<std::string>{"kept", "1", "2"}));

    // Malformed braces fail before anything is touched.
    EXPECT_FALSE(splitWithForm("{1,2", list));
    EXPECT_EQ(list.size(), 3u);

    // A wrong number of pieces fails after the split and empties the whole list.
    EXPECT_FALSE(splitWithForm("{1,2,3}", list));
    // The three earlier entries are lost too, not just the pieces from this call.
    EXPECT_TRUE(list.empty());
}

TEST(CCGeometryTest, PointAndSizeFromString)
{
    struct Case
    {
        const char* text;
        float x;
        float y;
    };
    // Two kinds of bad input differ: "{3,x}" has the right form, so 3 is kept and only the
    // unreadable number becomes 0, whereas "{3}" and "{3,4,5}" fail the form check and give 0 for
    // both.
    const Case cases[] = {
        {"{3,4}", 3, 4}, {"{ 3 , 4 }", 3, 4}, {"{-1.5,2e2}", -1.5f, 200},
        {"{3,x}", 3, 0}, {"{3}", 0, 0},       {"{3,4,5}", 0, 0},
        {nullptr, 0, 0}, {"", 0, 0},          {"3,4", 0, 0},
    };
    for (const Case& c : cases) {
        const char* name = c.text ? c.text : "(null)";
        const CCPoint p = CCPointFromString(c.text);
        EXPECT_EQ(p.x, c.x) << name;
        EXPECT_EQ(p.y, c.y) << name;
        const CCSize s = CCSizeFromString(c.text);
        EXPECT_EQ(s.width, c.x) << name;
        EXPECT_EQ(s.height, c.y) << name;
    }
}

TEST(CCGeometryTest, RectFromString)
{
    struct Case
    {
        const char* text;
        CCRect rect;
    };
    // Rows with {} expect a default-constructed rectangle. One bad half spoils the whole result:
    // in "{{1,2},{3}}" the valid point (1, 2) is dropped as well. Spaces around the braces and the
    // middle comma are accepted.
    const Case cases[] = {
        {"{{1,2},{3,4}}", {1, 2, 3, 4}},
        {" { {1.5, -2} , { 3 , 4 } } ", {1.5f, -2, 3, 4}},
        {"{{0,0},{512,256}}", {0, 0, 512, 256}},
        {"{{1,2},{3,4}", {}},     // third closing brace missing
        {"{{1,2,3},{4,5}}", {}},  // three numbers in the point
        {"{{1,2},{3}}", {}},      // one number in the size
        {"{{1,2}{3,4}}", {}},     // no comma between the parts
        {"{1,2},{3,4}}", {}},     // point part has no opening brace
        {"}}}{", {}},
        {"", {}},
        {nullptr, {}},
    };
    for (const Case& c : cases) {
        const CCRect r = CCRectFromString(c.text);
        EXPECT_TRUE(r.equalsToRect(c.rect)) << (c.text ? c.text : "(null)") << " gave " << r.origin.x << ","
                                            << r.origin.y << "," << r.size.width << "," << r.size.height;
    }
}
