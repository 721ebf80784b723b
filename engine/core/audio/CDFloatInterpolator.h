#pragma once

#include "core/CCObject.h"

enum CDInterpolationType
{
    kCDInterpolationLinear = 0,
    kCDInterpolationSCurve = 1,
    kCDInterpolationExponential = 2,
};

// Maps progress from 0 to 1 onto a value from start to end along a curve.
class CDFloatInterpolator : public CCObject
{
public:
    bool init(int type, float startVal, float endVal);

    // At progress 1 or more the result is end; an unknown type gives 0.
    float interpolate(float t) const;

    float start() const { return start_; }
    void setStart(float value) { start_ = value; }
    float end() const { return end_; }
    void setEnd(float value) { end_ = value; }
    int interpolationType() const { return interpolationType_; }
    void setInterpolationType(int type) { interpolationType_ = type; }

private:
    float start_ = 0.0f;
    float end_ = 0.0f;
    int interpolationType_ = kCDInterpolationLinear;
};
