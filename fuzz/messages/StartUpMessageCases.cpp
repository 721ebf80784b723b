/*
 * Appends the requests for the resource list and for a single resource file; the first takes no
 * arguments, the second is filled through setters after construction.
 */
#include "MessageCases.h"

#include "core/CCString.h"
#include "protocol/update/ProtocolQueryResFile.h"
#include "protocol/update/ProtocolQueryResListFile.h"

void addStartUpMessageCases(std::vector<MessageCase>& cases)
{
    cases.push_back(
        {ProtocolQueryResListFile::kCode, []() -> MIProtocol* { return new ProtocolQueryResListFile(); }});
    // Listed with a digest no content has, so answering it writes nothing.
    cases.push_back({ProtocolQueryResFile::kCode, []() -> MIProtocol* {
                         auto* request = new ProtocolQueryResFile();
                         request->setFileIndex(0);
                         // Path and digest are each released right after being set, so the request
                         // must hold its own references to them. Each call makes new strings.
                         CCString* path = new CCString("fuzz.xml");
                         request->setFilePath(path);
                         path->release();
                         CCString* digest = new CCString("00000000000000000000000000000000");
                         request->setExpectedMd5(digest);
                         digest->release();
                         return request;
                     }});
}
