#pragma once

#include <cstdint>

#include "core/CCObject.h"

class MINotifyProtocolHeaderDecoder;
class MISocketBuffer;

// Base of every exchange with the server: a request (with its own send buffer and, once the
// reply came, the reply's buffer), a push built from a received buffer, or the socket's
// internal stop marker.
class MIProtocol : public CCObject
{
public:
    enum Kind : int32_t { kRequest = 0, kPush = 1, kStopMarker = 2 };
    // Result and error code of a reply or push whose reads ran past its payload.
    static constexpr int32_t kMalformedResult = -1;
    static constexpr int32_t kMalformedError = -1;

    // A request gets a new 1024-byte send buffer; other kinds have none.
    explicit MIProtocol(int32_t kind);
    ~MIProtocol() override;

    // Writes the code; subclasses call this first, then write their fields.
    virtual void encode();
    // On the main thread when the protocol arrived: a request reads the result header (a local
    // one succeeds without it) and runs onFailure or onSuccess; a push runs onSuccess.
    virtual void decode();
    // Read the reply's or push's fields; the base does nothing.
    virtual void onSuccess() {}
    virtual void onFailure() {}

    virtual int32_t getCode() const { return m_code; }
    virtual void setCode(int32_t code) { m_code = code; }
    virtual int32_t getKind() const { return m_kind; }
    virtual void setKind(int32_t kind) { m_kind = kind; }
    virtual int32_t getResult() const { return m_result; }
    virtual void setResult(int32_t result) { m_result = result; }
    virtual int32_t getErrorCode() const { return m_errorCode; }
    virtual void setErrorCode(int32_t errorCode) { m_errorCode = errorCode; }
    virtual MISocketBuffer* getSendBuffer() const { return m_sendBuffer; }
    virtual MISocketBuffer* getReceiveBuffer() const { return m_receiveBuffer; }
    // Retains the new buffer and releases the old one.
    virtual void setReceiveBuffer(MISocketBuffer* buffer);
    virtual bool isTimedOut() const { return m_timedOut; }
    virtual void setTimedOut(bool timedOut) { m_timedOut = timedOut; }
    virtual bool isLocal() const { return m_local; }
    virtual void setLocal(bool local) { m_local = local; }

    // Reads the push code from the buffer and asks the decoder for the push; null without a
    // decoder or for an unknown code. The result carries one reference for the caller.
    static MIProtocol* createNotify(MISocketBuffer* buffer, MINotifyProtocolHeaderDecoder* decoder);

protected:
    // Turns the exchange into a failure after a read ran past the payload.
    void markMalformed();

private:
    int32_t m_code = -1;
    int32_t m_kind;
    int32_t m_result = 1;
    int32_t m_errorCode = 0;
    MISocketBuffer* m_sendBuffer = nullptr;
    MISocketBuffer* m_receiveBuffer = nullptr;
    bool m_timedOut = false;
    bool m_local = false;
};
