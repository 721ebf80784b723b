/*
 * Computes one value on a linear, S-shaped or exponential curve between two stored ends.
 */
#include "core/audio/CDFloatInterpolator.h"

#include <cmath>

bool CDFloatInterpolator::init(int type, float startVal, float endVal)
{
    interpolationType_ = type;
    start_ = startVal;
    end_ = endVal;
    return true;
}

float CDFloatInterpolator::interpolate(float t) const
{
    // The exponential curves cover only about 0.999 of the way at t = 1, so the end is returned
    // directly.
    if (t >= 1.0f) return end_;
    const float s = start_;
    const float e = end_;
    switch (interpolationType_) {
        case kCDInterpolationLinear:
            return s + (e - s) * t;
        case kCDInterpolationSCurve: {
            // This is 3t² - 2t³: t = 0.25 gives 0.0625 * 2.5 = 0.15625.
            const float u =
                static_cast<float>(static_cast<double>(t * t) * (3.0 - 2.0 * static_cast<double>(t)));
            return s + u * (e - s);
        }
        case kCDInterpolationExponential:
            // Rising starts slowly and speeds up; falling starts fast and slows down.
            if (e > s) {
                // Near 0 the power is about 0.00098, so the formula would start marginally below
                // s.
                if (t == 0.0f) return s;
                return s + (std::pow(2.0f, 10.0f * (t - 1.0f)) - 0.001f) * (e - s);
            }
            return s + (e - s) * (1.0f - std::pow(2.0f, -10.0f * t));
        default:
            return 0.0f;
    }
}
