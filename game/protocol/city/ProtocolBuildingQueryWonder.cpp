/*
 * Builds a wonder from the reply and owns it until the destructor.
 */
#include "protocol/city/ProtocolBuildingQueryWonder.h"

#include "data/city/Wonder.h"
#include "framework/net/MISocketBuffer.h"

ProtocolBuildingQueryWonder::~ProtocolBuildingQueryWonder()
{
    if (m_wonder != nullptr) m_wonder->release();
}

void ProtocolBuildingQueryWonder::onSuccess()
{
    auto* wonder = new Wonder();
    if (!wonder->readFromBuffer(getReceiveBuffer()) || getReceiveBuffer()->isOverrun()) {
        wonder->release();
        return;
    }
    // The old wonder goes only after the new one was read whole.
    if (m_wonder != nullptr) m_wonder->release();
    m_wonder = wonder;
}
