/*
 * Compares, rotates and hit-tests points, sizes and rectangles, and parses them from
 * brace-delimited text. Parsing rests on splitWithForm: the point and size readers call it
 * directly, while CCRectFromString first cuts its text into a point part and a size part and sends
 * both through splitPair. Pieces reach toFloat after the split has succeeded, so indexing them is
 * valid.
 */
#include "core/math/CCGeometry.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {

// The comparison is strict and neighbouring floats from 1 upwards are at least FLT_EPSILON apart,
// so there it amounts to exact equality. NaN equals nothing.
bool nearlyEqual(float a, float b)
{
    return std::fabs(a - b) < FLT_EPSILON;
}

// atof skips leading spaces and gives 0 for text that is not a number, so "{a,5}" reads as (0, 5).
float toFloat(const std::string& piece)
{
    return static_cast<float>(std::atof(piece.c_str()));
}

// The two pieces of "{a,b}", or nothing when the text is not of that form.
bool splitPair(std::string_view text, std::vector<std::string>& pieces)
{
    pieces.clear();
    // The view may be a slice with no terminator of its own, so it is copied into a string to get
    // one.
    return splitWithForm(std::string(text).c_str(), pieces);
}

}  // namespace

bool CCPoint::equals(const CCPoint& target) const
{
    return nearlyEqual(x, target.x) && nearlyEqual(y, target.y);
}

CCPoint CCPoint::rotateAroundPivot(const CCPoint& pivot, float angle) const
{
    const float dx = x - pivot.x;
    const float dy = y - pivot.y;
    const float c = cosf(angle);
    const float s = sinf(angle);
    // The point (2, 1) turned by pi / 2 about (1, 1) has offset (1, 0) and lands on (1, 2).
    return CCPoint(pivot.x + c * dx - s * dy, pivot.y + s * dx + c * dy);
}

void CCSize::setSize(float w, float h)
{
    width = w;
    height = h;
}

bool CCSize::equals(const CCSize& target) const
{
    return nearlyEqual(width, target.width) && nearlyEqual(height, target.height);
}

void CCRect::setRect(float x, float y, float width, float height)
{
    origin.x = x;
    origin.y = y;
    size.width = width;
    size.height = height;
}

bool CCRect::equalsToRect(const CCRect& rect) const
{
    return nearlyEqual(origin.x, rect.origin.x) && nearlyEqual(origin.y, rect.origin.y) &&
           nearlyEqual(size.width, rect.size.width) && nearlyEqual(size.height, rect.size.height);
}

bool CCRect::containsPoint(const CCPoint& point) const
{
    // A negative width or height puts the maximum below the minimum, so such a rectangle contains
    // no point.
    return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
}

bool CCRect::intersectsRect(const CCRect& rect) const
{
    return !(getMaxX() < rect.getMinX() || rect.getMaxX() < getMinX() || getMaxY() < rect.getMinY() ||
             rect.getMaxY() < getMinY());
}

bool splitWithForm(const char* text, std::vector<std::string>& list)
{
    if (text == nullptr || *text == '\0') return false;
    const std::string_view content(text);

    const size_t open = content.find('{');
    const size_t close = content.find('}');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return false;

    const std::string_view inner = content.substr(open + 1, close - open - 1);
    if (inner.empty() || inner.find('{') != std::string_view::npos) return false;

    const size_t first = list.size();
    size_t start = 0;
    for (;;) {
        const size_t comma = inner.find(',', start);
        if (comma == std::string_view::npos) {
            list.emplace_back(inner.substr(start));
            break;
        }
        list.emplace_back(inner.substr(start, comma - start));
        start = comma + 1;
    }

    // "{1,2,3}" yields three pieces and "{,2}" an empty one, so both fail. Clearing also drops
    // whatever list held before the call.
    if (list.size() - first != 2 || list[first].empty() || list[first + 1].empty()) {
        list.clear();
        return false;
    }
    return true;
}

CCPoint CCPointFromString(const char* text)
{
    std::vector<std::string> pieces;
    if (!splitWithForm(text, pieces)) return CCPointZero;
    return CCPoint(toFloat(pieces[0]), toFloat(pieces[1]));
}

CCSize CCSizeFromString(const char* text)
{
    std::vector<std::string> pieces;
    if (!splitWithForm(text, pieces)) return CCSizeZero;
    return CCSize(toFloat(pieces[0]), toFloat(pieces[1]));
}

CCRect CCRectFromString(const char* text)
{
    if (text == nullptr) return CCRectZero;
    const std::string_view content(text);

    // The outer braces: the first "{" and the third "}" after it.
    const size_t open = content.find('{');
    if (open == std::string_view::npos) return CCRectZero;
    // In "{{1,2},{3,4}}" the closing braces sit at 5, 11 and 12, which leaves "{1,2},{3,4}" as
    // inner.
    size_t close = open;
    for (int i = 0; i < 3; ++i) {
        close = content.find('}', close + 1);
        if (close == std::string_view::npos) return CCRectZero;
    }

    const std::string_view inner = content.substr(open + 1, close - open - 1);
    const size_t pointEnd = inner.find('}');
    if (pointEnd == std::string_view::npos) return CCRectZero;
    // Searching from the point's closing brace skips the comma between x and y.
    const size_t comma = inner.find(',', pointEnd);
    if (comma == std::string_view::npos) return CCRectZero;

    std::vector<std::string> point;
    std::vector<std::string> size;
    if (!splitPair(inner.substr(0, comma), point) || !splitPair(inner.substr(comma + 1), size)) {
        return CCRectZero;
    }
    return CCRect(toFloat(point[0]), toFloat(point[1]), toFloat(size[0]), toFloat(size[1]));
}
