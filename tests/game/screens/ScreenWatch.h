#pragma once

#include "core/CCArray.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/BrennmarPopupLayer.h"
#include "framework/ui/MIPopupLayer.h"

// Follows the screen a player sees (the current main layer, or its topmost open popup) from frame
// to frame, and hands it over once per showing, when it has been shown for a few frames and long
// enough for its opening animation: the moment to look it over as a player would.
class ScreenWatch
{
public:
    // With untilStill, the time counts only from when the screen has stopped moving and scaling: a
    // client on a real clock may take far longer than the opening animation to finish it.
    explicit ScreenWatch(bool untilStill = false) : m_untilStill(untilStill) {}

    // After a drawn frame that took the seconds: the screen due for a look, or null.
    CCNode* afterFrame(double seconds)
    {
        CCNode* shown = shownScreen();
        const Place place = shown != nullptr ? Place{shown->getPositionX(), shown->getPositionY(), shown->getScale()}
                                             : Place{};
        const bool moved = m_untilStill && place != m_place;
        m_place = place;
        // On a real clock a popup (a request's connecting layer, a toast) may come and go between
        // two frames: the screen under it is shown anew all the same.
        const unsigned long popups = MIPopupLayer::shownCount();
        const bool covered = m_untilStill && popups != m_popups;
        m_popups = popups;
        if (covered) m_due = false;
        // A screen is known by its object's id: a popup made in the frame its predecessor was freed
        // in may take the same address.
        const unsigned int shownId = shown != nullptr ? shown->m_uID : 0;
        if (shownId != m_shownId || moved || covered) {
            m_due = m_due && shownId == m_shownId;
            m_shownId = shownId;
            m_shownFor = 0;
            m_frames = 0;
            return nullptr;
        }
        m_shownFor += seconds;
        ++m_frames;
        if (m_due || shown == nullptr || m_frames < kFrames || m_shownFor < kSeconds) return nullptr;
        // A popup sliding away is no longer the player's screen.
        auto* popup = dynamic_cast<BrennmarPopupLayer*>(shown);
        if (popup != nullptr && popup->isClosing()) return nullptr;
        m_due = true;
        return shown;
    }

    // Whether the screen shown now has been handed over; a popup sliding away no longer counts,
    // the screen under it is to come.
    bool handedOver() const
    {
        CCNode* shown = shownScreen();
        if (!m_due || shown == nullptr || shown->m_uID != m_shownId) return false;
        auto* popup = dynamic_cast<BrennmarPopupLayer*>(shown);
        return popup == nullptr || !popup->isClosing();
    }

    // The topmost open popup of the current main layer, or the layer itself.
    static CCNode* shownScreen()
    {
        MIMainLayer* layer = MIMainLayer::getCurrentMainLayer();
        if (layer == nullptr || !layer->isRunning()) return nullptr;
        CCNode* top = layer;
        CCArray* children = layer->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            auto* popup = dynamic_cast<MIPopupLayer*>(children->objectAtIndex(i));
            if (popup != nullptr && popup->isVisible() && (top == layer || popup->getZOrder() >= top->getZOrder()))
                top = popup;
        }
        return top;
    }

private:
    struct Place
    {
        float x = 0;
        float y = 0;
        float scale = 1;
        bool operator==(const Place&) const = default;
    };

    static constexpr int kFrames = 3;
    static constexpr double kSeconds = 0.5;

    unsigned int m_shownId = 0;
    double m_shownFor = 0;
    int m_frames = 0;
    bool m_due = false;
    bool m_untilStill;
    Place m_place;
    unsigned long m_popups = MIPopupLayer::shownCount();
};
