/*
 * Asks the server for the part of the world map around one cell and opens the map scene when the
 * answer arrives. The window built in send travels inside the query, and answer takes it back from
 * there, so nothing is stored here between the two calls.
 */
#include "screens/common/MapLocate.h"

#include "model/map/WorldMap.h"
#include "protocol/map/ProtocolMapQuery.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"

namespace MapLocate {

void send(int32_t row, int32_t column)
{
    WorldMap* window = WorldMap::create();
    window->setFocusRow(row);
    window->setFocusColumn(column);
    window->setOriginRow(window->getAlignedOriginRow(row));
    window->setOriginColumn(window->getAlignedOriginColumn(column));
    ScreenActions::send(new ProtocolMapQuery(window, row, column));
    window->release();
}

bool answer(MIProtocol* reply)
{
    auto* query = replyOf<ProtocolMapQuery>(reply);
    if (query == nullptr) return false;
    if (query->getResult() == 0) ScreenSeams::replaceMainLayer(ScreenNames::kWorldMapMainLayer, 0, query->getWorldMap());
    return true;
}

}  // namespace MapLocate
