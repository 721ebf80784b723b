/*
 * Copies the four hero counters to the player together. The reads follow the wire order, and the
 * overrun check comes before the first setter, so a cut reply changes none of the counters.
 */
#include "protocol/quests/ProtocolNobleTitleQuery.h"

#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "protocol/ProtocolRead.h"

void ProtocolNobleTitleQuery::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    const int32_t captured = buffer->readInt32();
    const int32_t executed = buffer->readInt32();
    const int32_t beCaptured = buffer->readInt32();
    const int32_t beExecuted = buffer->readInt32();
    if (buffer->isOverrun()) return;
    Player* player = Player::sharedPlayer();
    player->setHeroCaptureCount(captured);
    player->setHeroExecuteCount(executed);
    player->setHeroBeCapturedCount(beCaptured);
    player->setHeroBeExecutedCount(beExecuted);
}
