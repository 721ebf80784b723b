/*
 * Asks for a column and a row in two edit boxes and sends the map there. On ok both texts are
 * parsed, pulled inside the world's bounds when the current screen is a world map that has its
 * WorldMap, and sent to that screen as a jump message; then the popup closes. X is the column and
 * Y the row, while WorldMapCoord takes the row first, so take care with the order.
 */
#include "screens/worldmap/CoordSearchPopupLayer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>

#include "framework/MISafeFormat.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/MIEditBox.h"
#include "model/Player.h"
#include "model/map/WorldMap.h"
#include "model/map/WorldMapCoord.h"
#include "screens/worldmap/WorldMapMainLayer.h"

namespace {

constexpr int kSearchOkButton = 1001;

// std::clamp is undefined when high is below low, which an empty range brings about: bounds of 0
// and 0 arrive as low 0 and high -1, and the result is 0. With 0 to 511, a typed 600 becomes 511.
int32_t clampIntoWorld(int32_t value, int32_t low, int32_t high)
{
    return high < low ? low : std::clamp(value, low, high);
}

}  // namespace

CoordSearchPopupLayer::CoordSearchPopupLayer() = default;

CoordSearchPopupLayer::~CoordSearchPopupLayer() = default;

CoordSearchPopupLayer* CoordSearchPopupLayer::create()
{
    auto* popup = new CoordSearchPopupLayer();
    popup->setTag(kTag);
    popup->autorelease();
    return popup;
}

bool CoordSearchPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    addPanel("input_coord");
    // One width serves both labels, so the two boxes start at the same x.
    const float width = labelWidth("X=");
    m_x = addField("X:", width, 0.559937f);
    m_y = addField("Y:", width, 0.453f);
    Player* player = Player::sharedPlayer();
    const struct
    {
        MIEditBox* box;
        int32_t value;
    } fields[] = {{m_x, player->getCityX()}, {m_y, player->getCityY()}};
    for (const auto& field : fields) {
        field.box->setInputMode(kEditBoxInputModePhoneNumber);
        field.box->setText(safeFormat("%d", field.value).c_str());
    }
    addButtons();
    return true;
}

std::optional<int32_t> CoordSearchPopupLayer::parseCoordinate(const char* text)
{
    if (text == nullptr) return std::nullopt;
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    // Refuses text such as "abc" early. A lone "-" passes this test but is caught below, as
    // strtoll then reads nothing and leaves end at text; "12abc" gives 12.
    if (!std::isdigit(static_cast<unsigned char>(*text)) && *text != '-' && *text != '+') return std::nullopt;
    // strtoll does not reset errno on success, so an old ERANGE would make a good number look too
    // large.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    // Beyond int32 "%d" has no defined value: such a box is refused like one without a number.
    if (end == text || errno == ERANGE || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

void CoordSearchPopupLayer::onOk(CCObject*)
{
    const std::optional<int32_t> column = parseCoordinate(m_x->getText());
    const std::optional<int32_t> row = parseCoordinate(m_y->getText());
    // One unreadable box stops the jump and leaves the popup open with both texts as typed.
    if (!column || !row) return;
    MIMainLayer* screen = MIMainLayer::getCurrentMainLayer();
    int32_t targetRow = *row;
    int32_t targetColumn = *column;
    // Beyond the world there is nothing to show: the nearest edge cell instead.
    auto* map = dynamic_cast<WorldMapMainLayer*>(screen);
    if (WorldMap* window = map != nullptr ? map->getWorldMap() : nullptr) {
        // The upper bounds are exclusive, so the last cell that can be reached is one below them.
        targetRow = clampIntoWorld(targetRow, window->getMinRow(), window->getMaxRow() - 1);
        targetColumn = clampIntoWorld(targetColumn, window->getMinColumn(), window->getMaxColumn() - 1);
    }
    WorldMapCoord* place = WorldMapCoord::create(targetRow, targetColumn);
    screen->handleMessageResult(kSearchOkButton, ScreenTag::kMapJump, place);
    place->release();
    onCloseButton();
}
