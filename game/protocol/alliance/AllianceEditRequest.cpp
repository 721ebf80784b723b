#include "protocol/alliance/AllianceEditRequest.h"

#include "model/alliance/Alliance.h"

AllianceEditRequest::AllianceEditRequest(int32_t code, Alliance* alliance) : m_alliance(alliance)
{
    setCode(code);
    if (m_alliance != nullptr) m_alliance->retain();
}

AllianceEditRequest::~AllianceEditRequest()
{
    if (m_alliance != nullptr) m_alliance->release();
}
