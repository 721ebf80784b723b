/*
 * Reads chat lines with a minimum of 60 bytes each, which bounds the count: with 100 bytes left, a
 * count of 2 is refused.
 */
#include "protocol/ReplyLists.h"

#include "core/CCArray.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Chat.h"
#include "model/Player.h"

namespace {
// A sender's contact summary and the text's length at the least.
constexpr int32_t kMinChatBytes = 56 + 4;
}  // namespace

void ReplyLists::readChats(MISocketBuffer* buffer, CCArray* list, bool dropBlocked)
{
    Player* player = Player::sharedPlayer();
    read(buffer, list, kMinChatBytes, [&](MISocketBuffer* b, CCArray* into) {
        Chat* chat = Chat::create();
        const bool whole = chat->readFromBuffer(b);
        const bool blocked = dropBlocked && player != nullptr && chat->getSender() != nullptr &&
                             player->isBlocked(chat->getSender()->getPlayerId());
        if (whole && !blocked) into->addObject(chat);
        chat->release();
        // A blocked line still reports success, so the lines after it are read too.
        return whole;
    });
}
