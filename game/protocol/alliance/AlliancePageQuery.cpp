/*
 * Reads the page's records in the order the subclass listed them, then the optional property
 * update. Nothing is applied until all of it was read.
 */
#include "protocol/alliance/AlliancePageQuery.h"

#include "model/alliance/Alliance.h"
#include "protocol/ReplyReader.h"

AlliancePageQuery::AlliancePageQuery(int32_t code, Alliance* alliance,
                                     std::initializer_list<AllianceRecords::Kind> records,
                                     bool withPropertyUpdate)
    : m_alliance(alliance), m_records(records), m_withPropertyUpdate(withPropertyUpdate)
{
    setCode(code);
    if (m_alliance != nullptr) m_alliance->retain();
}

AlliancePageQuery::~AlliancePageQuery()
{
    if (m_alliance != nullptr) m_alliance->release();
}

void AlliancePageQuery::onSuccess()
{
    ReplyReader reply(this);
    AllianceRecords records(reply);
    for (AllianceRecords::Kind kind : m_records) records.read(kind);
    DeferredRead update;
    if (m_withPropertyUpdate) reply.defer(update, DeferredRead::kPropertyUpdate);
    if (!reply.intact()) return;
    // Without an alliance the records are still read, since the property update lies behind them,
    // and that update is still applied.
    if (m_alliance != nullptr) records.applyTo(m_alliance);
    update.apply();
}
