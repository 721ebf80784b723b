#pragma once

#include <cstdint>
#include <string>

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"
#include "framework/ui/MIProgressTimerExProtocol.h"

class MISprite;

// The game's progress bar, assembled from one bar image: its two ends serve as caps and a slice
// of its middle stretches between them, so a bar image of any length shows any percentage
// without distorting its ends. It always starts at the widget's left edge.
class MIProgressTimerEx : public MINode, public MIProgressTimerExProtocol
{
public:
    // Sized and placed by the rectangle, showing nothing; added to the parent when add is 1.
    // Autoreleased.
    static MIProgressTimerEx* create(const char* image, const CCRect& relativeRect, CCNode* parent, int add);

    // The share of a timed task done: elapsed x 100 / duration, 100 when the duration is 0 or
    // less, never below 0.
    static float percentageOfTime(int64_t elapsed, int64_t duration);

    virtual bool initWithImage(const char* image, const CCRect& relativeRect, CCNode* parent, int add);
    float getPercentage() override { return m_percentage; }
    // Stored at most 100 (a negative value is kept and shows nothing); the pieces are rebuilt.
    void setPercentage(float percentage) override;

    const std::string& getImage() const { return m_image; }
    MISprite* getLeftCap() { return m_leftCap; }
    MISprite* getRightCap() { return m_rightCap; }
    MISprite* getMiddle() { return m_middle; }

private:
    void rebuild();

    float m_percentage = 0;
    std::string m_image;
    MISprite* m_leftCap = nullptr;
    MISprite* m_rightCap = nullptr;
    MISprite* m_middle = nullptr;
};
