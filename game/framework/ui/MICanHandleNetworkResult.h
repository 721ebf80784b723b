#pragma once

class CCObject;
class MIProtocol;

// A node that can take replies, pushes, socket events and download progress.
class MICanHandleNetworkResult
{
public:
    virtual ~MICanHandleNetworkResult() = default;
    // Each returns true when this node consumed what it was offered.
    virtual bool handleNetworkResult(MIProtocol* protocol) = 0;
    virtual bool handleNotify(MIProtocol* push) = 0;
    virtual bool handleSocketEvent(int type, CCObject* object) = 0;
    virtual bool handleDownloadProgress(int bytes) = 0;
};
