/*
 * Turns the progress given to modify() into calls of virtual hooks that subclasses bind to a real
 * property. init() comes first, as it takes the target and builds the interpolator. Start and end
 * values are kept both here and in the interpolator, so their setters write both.
 */
#include "core/audio/CDPropertyModifier.h"

#include "core/audio/CDFloatInterpolator.h"

CDPropertyModifier::~CDPropertyModifier()
{
    if (target) target->release();
    if (interpolator) interpolator->release();
}

bool CDPropertyModifier::init(CCObject* theTarget, int interpolationType, float startVal, float endVal)
{
    // Retaining before releasing keeps the object alive when init() is repeated with the same
    // target.
    if (theTarget) theTarget->retain();
    if (target) target->release();
    target = theTarget;
    startValue_ = startVal;
    endValue_ = endVal;
    if (interpolator) interpolator->release();
    interpolator = new CDFloatInterpolator();
    interpolator->init(interpolationType, startVal, endVal);
    stopTargetWhenComplete_ = false;
    return true;
}

void CDPropertyModifier::modify(float t)
{
    if (t < 1.0f) {
        _setTargetProperty(interpolator ? interpolator->interpolate(t) : startValue_);
        return;
    }
    // The end value bypasses the interpolator, so the property lands on it even with an unknown
    // curve type.
    _setTargetProperty(endValue_);
    if (stopTargetWhenComplete_) _stopTarget();
}

void CDPropertyModifier::setStartValue(float value)
{
    startValue_ = value;
    if (interpolator) interpolator->setStart(value);
}

void CDPropertyModifier::setEndValue(float value)
{
    endValue_ = value;
    if (interpolator) interpolator->setEnd(value);
}

int CDPropertyModifier::interpolationType() const
{
    return interpolator ? interpolator->interpolationType() : kCDInterpolationLinear;
}

void CDPropertyModifier::setInterpolationType(int type)
{
    // Before init() the type is dropped and interpolationType() goes on reporting linear.
    if (interpolator) interpolator->setInterpolationType(type);
}

void CDPropertyModifier::_setTargetProperty(float /*newVal*/) {}

float CDPropertyModifier::_getTargetProperty()
{
    return 0.0f;
}

void CDPropertyModifier::_stopTarget() {}

const std::type_info& CDPropertyModifier::_allowableType()
{
    return typeid(CCObject);
}
