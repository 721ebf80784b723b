#include "protocol/city/ProtocolBuildingWonderTax.h"

#include "data/city/Wonder.h"

ProtocolBuildingWonderTax::ProtocolBuildingWonderTax(Wonder* wonder) : m_wonder(wonder)
{
    setCode(kCode);
    m_wonder->retain();
}

ProtocolBuildingWonderTax::~ProtocolBuildingWonderTax()
{
    m_wonder->release();
}

void ProtocolBuildingWonderTax::onSuccess()
{
    // The tax is collected: none waits any more.
    m_wonder->setFlag(false);
}
