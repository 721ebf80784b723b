/*
 * Fills a list of armies from the reply and passes their number on to the wonder, which the
 * message retains for its whole life.
 */
#include "protocol/city/ProtocolBuildingQueryWonderEnemies.h"

#include "data/city/Wonder.h"
#include "model/army/TroopArmy.h"
#include "protocol/ProtocolRead.h"

namespace {
// int32 own amount, int32 total amount, int32 location kind.
constexpr int32_t kMinArmyBytes = 12;
}  // namespace

ProtocolBuildingQueryWonderEnemies::ProtocolBuildingQueryWonderEnemies(Wonder* wonder)
    : m_armies(new CCArray()), m_wonder(wonder)
{
    setCode(kCode);
    m_wonder->retain();
}

ProtocolBuildingQueryWonderEnemies::~ProtocolBuildingQueryWonderEnemies()
{
    m_armies->release();
    m_wonder->release();
}

void ProtocolBuildingQueryWonderEnemies::onSuccess()
{
    const int32_t n =
        ProtocolRead::records(getReceiveBuffer(), m_armies, kMinArmyBytes, &ProtocolRead::created<TroopArmy>);
    // A negative result means the records could not be read, so the old count stays; 0 is a valid
    // count.
    if (n >= 0) m_wonder->setCount(n);
}
