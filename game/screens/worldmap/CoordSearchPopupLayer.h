#pragma once

#include <cstdint>
#include <optional>

#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"
#include "screens/worldmap/MapInputPopupLayer.h"

// Jumps the map to a typed X (column) and Y (row), the player's city at first.
class CoordSearchPopupLayer : public MapInputPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kCoordSearchPopup;

    // Autoreleased.
    static CoordSearchPopupLayer* create();
    ~CoordSearchPopupLayer() override;

    bool show(int argument) override;

    MIEditBox* getXBox() const { return m_x; }
    MIEditBox* getYBox() const { return m_y; }

    // The decimal integer the text starts with, as "%d" reads it (leading spaces and a sign
    // allowed, whatever follows ignored); nothing for a text that starts with no number and for
    // a number beyond int32.
    static std::optional<int32_t> parseCoordinate(const char* text);

protected:
    void onOk(CCObject* sender) override;

private:
    CoordSearchPopupLayer();

    Retained<MIEditBox> m_x;
    Retained<MIEditBox> m_y;
};
