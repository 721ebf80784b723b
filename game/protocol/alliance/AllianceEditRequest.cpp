/*
 * Holds one reference to the edited alliance, which must not be null, until destruction.
 */
#include "protocol/alliance/AllianceEditRequest.h"

#include "model/alliance/Alliance.h"

AllianceEditRequest::AllianceEditRequest(int32_t code, Alliance* alliance) : m_alliance(alliance)
{
    setCode(code);
    m_alliance->retain();
}

AllianceEditRequest::~AllianceEditRequest()
{
    m_alliance->release();
}
