/*
 * Reads the reply's title records into a list that the message owns.
 */
#include "protocol/city/ProtocolBuildingQueryWonderTitle.h"

#include "data/city/WonderTitleData.h"
#include "protocol/ProtocolRead.h"

namespace {
// int32 has-holder and int32 title id.
constexpr int32_t kMinTitleBytes = 8;
}  // namespace

ProtocolBuildingQueryWonderTitle::ProtocolBuildingQueryWonderTitle() : m_titles(new CCArray())
{
    setCode(kCode);
}

ProtocolBuildingQueryWonderTitle::~ProtocolBuildingQueryWonderTitle()
{
    m_titles->release();
}

void ProtocolBuildingQueryWonderTitle::onSuccess()
{
    // The count that records() returns is not needed here: no other field depends on it, and
    // callers read the list.
    ProtocolRead::records(getReceiveBuffer(), m_titles, kMinTitleBytes,
                          &ProtocolRead::created<WonderTitleData>);
}
