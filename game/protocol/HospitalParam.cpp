/*
 * Keeps a reference to its troop, which may be null, for its whole life.
 */
#include "protocol/HospitalParam.h"

#include "data/Troop.h"

HospitalParam::HospitalParam(Troop* troop) : m_troop(troop)
{
    if (m_troop != nullptr) m_troop->retain();
}

HospitalParam::~HospitalParam()
{
    if (m_troop != nullptr) m_troop->release();
}
