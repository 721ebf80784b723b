/*
 * Reads the reply's prisoner summaries into a list that the message owns.
 */
#include "protocol/city/ProtocolPrisonerQuery.h"

#include "core/CCArray.h"
#include "model/Player.h"
#include "protocol/ReplyReader.h"

ProtocolPrisonerQuery::ProtocolPrisonerQuery() : m_prisoners(new CCArray())
{
    setCode(kCode);
}

ProtocolPrisonerQuery::~ProtocolPrisonerQuery()
{
    m_prisoners->release();
}

void ProtocolPrisonerQuery::onSuccess()
{
    ReplyReader reply(this);
    CCArray* prisoners = CCArray::create();
    reply.readList(prisoners, [](MISocketBuffer* buffer) -> CCObject* {
        Player* prisoner = Player::create();
        // A summary that cannot be read is released here, and the null result reports the failure.
        if (prisoner->readPrisonerSummary(buffer)) return prisoner;
        prisoner->release();
        return nullptr;
    });
    // A damaged reply adds no prisoners, not even those read before the damage.
    if (!reply.intact()) return;
    m_prisoners->addObjectsFromArray(prisoners);
}
