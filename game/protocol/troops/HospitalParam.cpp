/*
 * Holds a reference on the troop for the entry's whole life.
 */
#include "protocol/troops/HospitalParam.h"

#include "data/troops/Troop.h"

HospitalParam::HospitalParam(Troop* troop) : m_troop(troop)
{
    m_troop->retain();
}

HospitalParam::~HospitalParam()
{
    m_troop->release();
}
