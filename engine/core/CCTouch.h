#pragma once

#include "core/CCObject.h"
#include "core/math/CCGeometry.h"

// One finger on the screen. Points are view coordinates in design units: origin top left, y down.
class CCTouch : public CCObject
{
public:
    CCTouch() = default;

    // The view's slot index of this finger, 0 to 4.
    int getID() const { return m_nId; }
    CCPoint getLocationInView() const { return m_point; }
    // The current point in GL coordinates (origin bottom left, y up), through the director.
    CCPoint getLocation() const;
    CCPoint getPreviousLocationInView() const { return m_prevPoint; }
    // The first point ever set.
    CCPoint getStartLocationInView() const { return m_startPoint; }

    // The current point becomes the previous one; the first call also fixes the start point.
    void setTouchInfo(int id, float x, float y);

private:
    int m_nId = 0;
    bool m_startPointCaptured = false;
    CCPoint m_startPoint;
    CCPoint m_point;
    CCPoint m_prevPoint;
};
