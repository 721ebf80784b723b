#pragma once

#include <chrono>
#include <cstdint>

#include "core/CCObject.h"

// One item of the socket's event queue, handed from the socket threads to the main thread.
class MISocketEvent : public CCObject
{
public:
    enum Type : int32_t {
        kProtocolArrived = 0,
        kDisconnected = 1,
        // Posted by no socket of ours; a listener takes it as a lost connection.
        kConnectionLost = 2,
        kConnected = 3,
        kRequestTimedOut = 4,
        kBytesReceived = 6,
        kEmptyFrame = 7,
    };

    // Retains the object.
    MISocketEvent(int32_t type, CCObject* object);
    ~MISocketEvent() override;

    virtual int32_t getType() const { return m_type; }
    virtual void setType(int32_t type) { m_type = type; }
    virtual CCObject* getObject() const { return m_object; }
    virtual void setObject(CCObject* object);
    // Byte count of a bytes-received event, else 0.
    virtual int32_t getValue() const { return m_value; }
    virtual void setValue(int32_t value) { m_value = value; }
    // When the socket posted it, for the time it waited in the queue.
    std::chrono::steady_clock::time_point getPostedAt() const { return m_postedAt; }

private:
    int32_t m_type;
    CCObject* m_object;
    int32_t m_value = 0;
    std::chrono::steady_clock::time_point m_postedAt = std::chrono::steady_clock::now();
};
