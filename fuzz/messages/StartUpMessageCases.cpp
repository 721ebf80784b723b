#include "MessageCases.h"

#include "protocol/update/ProtocolQueryResFile.h"
#include "protocol/update/ProtocolQueryResListFile.h"

void addStartUpMessageCases(std::vector<MessageCase>& cases)
{
    cases.push_back(
        {ProtocolQueryResListFile::kCode, []() -> MIProtocol* { return new ProtocolQueryResListFile(); }});
    // Without a path a download is refused, so answering it writes nothing.
    cases.push_back({ProtocolQueryResFile::kCode, []() -> MIProtocol* {
                         auto* request = new ProtocolQueryResFile();
                         request->setFileIndex(0);
                         return request;
                     }});
}
