#pragma once

#include <cstdint>
#include <vector>

#include "framework/net/MIProtocolResponse.h"
#include "protocol/MessageIds.h"

// Request 30001: asks the update server whether the resource list held here is current; a newer
// list comes back with error 20005 and replaces "res_list.xml" in the writable folder. A list cut
// short by the reply, or one that cannot be written, turns the reply into another error.
class ProtocolQueryResListFile : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = MessageId::kQueryResList;
    static constexpr int32_t kErrorNewList = 20005;
    static constexpr int32_t kErrorVersionTooLow = 20014;
    static constexpr const char* kListFile = "res_list.xml";

    ProtocolQueryResListFile() { setCode(kCode); }

    void encode() override;
    void onFailure() override;
};
