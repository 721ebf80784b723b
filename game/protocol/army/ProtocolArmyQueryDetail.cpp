/*
 * Reads two lists of march units from one reply, the player's own first and the reinforcements
 * second. Both arrays belong to the message from construction to destruction and are filled only
 * after both lists were read.
 */
#include "protocol/army/ProtocolArmyQueryDetail.h"

#include "model/army/TroopMarchUnit.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ProtocolRead.h"

ProtocolArmyQueryDetail::ProtocolArmyQueryDetail(TroopArmy* army)
    : ProtocolArmyRequest(kCode, army), m_ownTroops(new CCArray()), m_reinforcements(new CCArray())
{
}

ProtocolArmyQueryDetail::~ProtocolArmyQueryDetail()
{
    m_ownTroops->release();
    m_reinforcements->release();
}

void ProtocolArmyQueryDetail::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    CCArray* own = ProtocolRead::list<TroopMarchUnit>(buffer, TroopMarchUnit::kMinRecordBytes);
    // The second list starts where the first ends, so it is not tried when the first failed. A
    // non-null second list therefore proves that both were read, and the check below needs to test
    // just this one.
    CCArray* others = own != nullptr
                          ? ProtocolRead::list<TroopMarchUnit>(buffer, TroopMarchUnit::kMinRecordBytes)
                          : nullptr;
    if (!ProtocolFields::readsHeld(this, others != nullptr)) return;
    m_ownTroops->addObjectsFromArray(own);
    m_reinforcements->addObjectsFromArray(others);
}
