#pragma once

class CCScrollView;

// Told of every change of a scroll view's container position and zoom.
class CCScrollViewDelegate
{
public:
    virtual ~CCScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(CCScrollView* view) = 0;
    virtual void scrollViewDidZoom(CCScrollView* view) = 0;
};
