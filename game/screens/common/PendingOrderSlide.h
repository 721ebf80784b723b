#pragma once

#include "core/CCObject.h"
#include "core/math/CCGeometry.h"

class CCNode;
class MINode;

// The pending-order list that a HUD slides in from the left edge, with the HUD's pending-order
// button and its counter riding on the list's right edge. Shared by the city's and the map's HUD.
class PendingOrderSlide : public CCObject
{
public:
    // The pending-order list's tag while it is open; the city looks for it by this tag.
    static int listTag();

    // The host lays the list out at the rectangle. Not retained: children of the host, which owns
    // this slide.
    PendingOrderSlide(MINode* host, CCNode* button, CCNode* counter, const CCRect& listRect);
    ~PendingOrderSlide() override;

    void open();
    void close();
    void toggle();
    // Null while closed.
    CCNode* getList() const { return m_list; }

    // Removes the list once it has slid away.
    void onClosed();

    // Replies of requests that start or change an order: building level-up, research, the world
    // map's marches and camps, the alliance rally. Their success slides the list in.
    static bool startsAnOrder(int32_t code);

private:
    MINode* m_host;
    CCNode* m_button;
    CCNode* m_counter;
    CCRect m_listRect;
    CCNode* m_list = nullptr;
    // True from a close until the list has been removed: a toggle meanwhile does nothing.
    bool m_closing = false;
};
