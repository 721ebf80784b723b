#pragma once

#include "framework/net/MIProtocolResponse.h"

// Request 30001: asks the update server whether the resource list held here is current; a newer
// list comes back with error 20005 and replaces "res_list.xml" in the writable folder.
class ProtocolQueryResListFile : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 30001;
    static constexpr int32_t kErrorNewList = 20005;
    static constexpr int32_t kErrorVersionTooLow = 20014;
    static constexpr const char* kListFile = "res_list.xml";

    ProtocolQueryResListFile() { setCode(kCode); }

    void encode() override;
    void onFailure() override;
};
