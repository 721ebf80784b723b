#pragma once

#include <string>
#include <vector>

// Plain float records of the engine's geometry, copied by value. Coordinates are in points
// (design space) unless the caller says they are pixels.

class CCPoint
{
public:
    float x;
    float y;

    constexpr CCPoint() : x(0.0f), y(0.0f) {}
    constexpr CCPoint(float x, float y) : x(x), y(y) {}
    constexpr CCPoint(const CCPoint& other) = default;
    constexpr CCPoint& operator=(const CCPoint& other) = default;

    CCPoint operator+(const CCPoint& right) const { return CCPoint(x + right.x, y + right.y); }
    CCPoint operator-(const CCPoint& right) const { return CCPoint(x - right.x, y - right.y); }
    CCPoint operator*(float a) const { return CCPoint(x * a, y * a); }
    // No check for zero: the caller gets infinities or NaNs.
    CCPoint operator/(float a) const { return CCPoint(x / a, y / a); }

    // Absolute tolerance of FLT_EPSILON per component, whatever the magnitude.
    bool equals(const CCPoint& target) const;

    // Counter-clockwise (y up) by angle radians around pivot.
    CCPoint rotateAroundPivot(const CCPoint& pivot, float angle) const;
};

class CCSize
{
public:
    float width;
    float height;

    constexpr CCSize() : width(0.0f), height(0.0f) {}
    constexpr CCSize(float width, float height) : width(width), height(height) {}
    constexpr CCSize(const CCSize& other) = default;
    constexpr CCSize& operator=(const CCSize& other) = default;

    void setSize(float width, float height);
    bool equals(const CCSize& target) const;
};

// origin is the minimum corner; negative sizes are kept as given.
class CCRect
{
public:
    CCPoint origin;
    CCSize size;

    constexpr CCRect() = default;
    constexpr CCRect(float x, float y, float width, float height) : origin(x, y), size(width, height) {}
    constexpr CCRect(const CCRect& other) = default;
    constexpr CCRect& operator=(const CCRect& other) = default;

    void setRect(float x, float y, float width, float height);
    bool equalsToRect(const CCRect& rect) const;

    float getMinX() const { return origin.x; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }

    // Edges and corners count as inside.
    bool containsPoint(const CCPoint& point) const;
    // Rectangles that only touch intersect.
    bool intersectsRect(const CCRect& rect) const;
};

inline constexpr CCPoint CCPointZero{};
inline constexpr CCSize CCSizeZero{};
inline constexpr CCRect CCRectZero{};

// Reads "{a,b}" into list as two non-empty pieces. text may be null.
bool splitWithForm(const char* text, std::vector<std::string>& list);

// "{x,y}", "{w,h}" and "{{x,y},{w,h}}"; anything malformed (or null) gives zero.
CCPoint CCPointFromString(const char* text);
CCSize CCSizeFromString(const char* text);
CCRect CCRectFromString(const char* text);
