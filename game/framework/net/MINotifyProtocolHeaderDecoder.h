#pragma once

#include <cstdint>

#include "core/CCObject.h"

class MIProtocol;
class MISocketBuffer;

// Makes the push object for a push code; the game supplies the table.
class MINotifyProtocolHeaderDecoder : public CCObject
{
public:
    // A new push (one reference, owned by the caller) around the received buffer, or null for a
    // code it does not know. Called on the socket's receive thread.
    virtual MIProtocol* createNotify(int32_t code, MISocketBuffer* buffer) = 0;
};
