#include "protocol/city/ProtocolBuildingWonderTax.h"

#include "data/city/Wonder.h"

ProtocolBuildingWonderTax::ProtocolBuildingWonderTax(Wonder* wonder) : m_wonder(wonder)
{
    setCode(kCode);
    if (m_wonder != nullptr) m_wonder->retain();
}

ProtocolBuildingWonderTax::~ProtocolBuildingWonderTax()
{
    if (m_wonder != nullptr) m_wonder->release();
}

void ProtocolBuildingWonderTax::onSuccess()
{
    // The tax is collected: none waits any more.
    if (m_wonder != nullptr) m_wonder->setFlag(false);
}
