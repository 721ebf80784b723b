#include "protocol/troops/HospitalParam.h"

#include "data/troops/Troop.h"

HospitalParam::HospitalParam(Troop* troop) : m_troop(troop)
{
    if (m_troop != nullptr) m_troop->retain();
}

HospitalParam::~HospitalParam()
{
    if (m_troop != nullptr) m_troop->release();
}
