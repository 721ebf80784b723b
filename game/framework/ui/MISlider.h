#pragma once

#include "core/math/CCGeometry.h"
#include "scene/extensions/CCControl.h"

class MIProgressTimerEx;
class MISprite;

// A horizontal slider of a background bar, a fill bar and a thumb. Its value is continuous;
// every setValue sends the value-changed event.
class MISlider : public CCControl
{
public:
    MISlider() = default;
    ~MISlider() override;

    // Sized and placed by the rectangle, added to the parent, range [0, 1]. Autoreleased.
    static MISlider* create(const char* backgroundImage, const char* fillImage, const char* thumbImage,
                            const CCRect& relativeRect, int touchPriority, CCNode* parent);

    virtual float getValue() const { return m_value; }
    // Clamped to [minimum, maximum].
    virtual void setValue(float value);
    virtual float getMinimumValue() const { return m_minimum; }
    // Also the lowest value a touch can pick; a minimum at or above the maximum moves the maximum
    // one above it. Neither range setter touches the value: callers set it after.
    virtual void setMinimumValue(float value);
    virtual float getMaximumValue() const { return m_maximum; }
    // Also the highest value a touch can pick; a maximum at or below the minimum moves the minimum
    // one below it. The lowest allowed value still holds every touch, so a slider of whole amounts
    // from 1 with a maximum of 1 runs 0..1 and stays at 1.
    virtual void setMaximumValue(float value);
    virtual float getMinimumAllowedValue() const { return m_minimumAllowed; }
    virtual void setMinimumAllowedValue(float value) { m_minimumAllowed = value; }
    virtual float getMaximumAllowedValue() const { return m_maximumAllowed; }
    virtual void setMaximumAllowedValue(float value) { m_maximumAllowed = value; }
    virtual bool initWithImages(const char* backgroundImage, const char* fillImage, const char* thumbImage);
    int getTouchPriority() override { return m_touchPriority; }
    void setTouchPriority(int priority) override { m_touchPriority = priority; }

    bool init() override;
    // A table filling its rows again takes each row off the stage and puts it back: a finger on
    // the slider meanwhile goes on drawing it.
    void onEnter() override;
    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;
    void registerWithTouchDispatcher() override;
    void setEnabled(bool enabled) override;
    void needsLayout() override;
    bool isTouchInside(CCTouch* touch) override;

    MISprite* getThumb() { return m_thumb; }
    MIProgressTimerEx* getBackgroundBar() { return m_background; }
    MIProgressTimerEx* getFillBar() { return m_fill; }

private:
    // The touch's x in the slider, within [0, width].
    float touchX(CCTouch* touch);
    float valueForX(float x);
    bool isShownOnScreen();
    void holdTouch(CCTouch* touch);

    float m_value = 0;
    float m_minimum = 0;
    float m_maximum = 1;
    float m_minimumAllowed = 0;
    float m_maximumAllowed = 1;
    int m_touchPriority = 0;
    MISprite* m_thumb = nullptr;
    MIProgressTimerEx* m_background = nullptr;
    MIProgressTimerEx* m_fill = nullptr;
    // The touch that draws the slider, until it ends.
    CCTouch* m_heldTouch = nullptr;
};
