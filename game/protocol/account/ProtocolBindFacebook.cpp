/*
 * Creates an empty reward list and releases it with the object.
 */
#include "protocol/account/ProtocolBindFacebook.h"

#include "core/CCArray.h"

ProtocolBindFacebook::ProtocolBindFacebook() : m_rewards(new CCArray())
{
    setCode(kCode);
}

ProtocolBindFacebook::~ProtocolBindFacebook()
{
    m_rewards->release();
}
