#pragma once

#include <typeinfo>

#include "core/CCObject.h"

class CDFloatInterpolator;

// Drives one float property of an audio object along a curve as its owner reports progress
// through modify(). Subclasses bind it to a property; on its own it changes nothing.
class CDPropertyModifier : public CCObject
{
public:
    CDPropertyModifier() = default;
    ~CDPropertyModifier() override;

    // The target is retained.
    bool init(CCObject* theTarget, int interpolationType, float startVal, float endVal);

    // Below 1 the property follows the curve; at 1 or more it takes the end value and the
    // target stops when stopTargetWhenComplete is set.
    void modify(float t);

    float startValue() const { return startValue_; }
    void setStartValue(float value);
    float endValue() const { return endValue_; }
    void setEndValue(float value);
    int interpolationType() const;
    void setInterpolationType(int type);
    bool stopTargetWhenComplete() const { return stopTargetWhenComplete_; }
    void setStopTargetWhenComplete(bool value) { stopTargetWhenComplete_ = value; }

protected:
    // A target of another class than _allowableType is left alone by the hooks.
    virtual void _setTargetProperty(float newVal);
    virtual float _getTargetProperty();
    virtual void _stopTarget();
    virtual const std::type_info& _allowableType();

    CDFloatInterpolator* interpolator = nullptr;
    float startValue_ = 0.0f;
    float endValue_ = 0.0f;
    CCObject* target = nullptr;
    bool stopTargetWhenComplete_ = false;
};
